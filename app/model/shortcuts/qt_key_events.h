#pragma once

#include <cstdint>
#include <string>

#include "app/model/shortcuts/shortcut_key_event.h"

class QKeyEvent;

namespace velmora {

// A Qt key as a logical key id: characters lower-cased, every other key its Qt code.
std::int64_t logicalKeyOf(int qtKey);
// The key's own label: a character in upper case, else the key's name ("F5", "Space").
std::string logicalLabelOf(int qtKey);

// The matcher's view of a Qt key event. The physical key comes from the native scan code when
// the platform gives one, else from the Qt key (synthetic events).
ShortcutKeyEvent shortcutKeyEventOf(const QKeyEvent& event);

// True when the object with the keyboard focus takes text input and is not read-only; only the
// focused object itself counts, not its parents.
bool isTextFieldFocused();

}  // namespace velmora

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/model/shortcuts/shortcut_binding.h"
#include "app/model/shortcuts/shortcut_key_event.h"
#include "app/model/shortcuts/shortcut_registry.h"

namespace velmora {

// Control, Shift, Alt, Meta (generic and sided), Caps Lock and Fn: keys that only modify.
bool isModifierKey(std::int64_t logicalKey);

// By character unless the binding holds Alt or has no char code, then by physical key; the four
// modifiers must be held exactly as the binding says.
bool bindingMatchesEvent(const ShortcutBinding& binding, const ShortcutKeyEvent& event);

// The id of the first action of `scope`, in registry order, whose binding the key-down event
// matches. While a text field has the focus, bindings without Win, Ctrl or Alt are left to it.
std::optional<std::string> matchShortcut(const ShortcutBindings& bindings, ShortcutScope scope,
                                         const ShortcutKeyEvent& event, bool textFieldFocused);

// The binding that a key-down event records in the editor; none for a modifier alone.
std::optional<ShortcutBinding> bindingFromEvent(const ShortcutKeyEvent& event);

}  // namespace velmora

#pragma once

#include <optional>
#include <string>

#include "app/model/settings/app_settings_notifier.h"
#include "app/core/state_container.h"
#include "app/model/shortcuts/shortcut_registry.h"
#include "app/model/shortcuts/shortcut_scope.h"

class QKeyEvent;

namespace velmora {

class StateContainer;

// The binding in force for every action, computed again after every change of the settings.
inline const Provider<ShortcutBindings> shortcutBindingsProvider{[](Ref& ref) {
  return effectiveBindings(ref.watch(appSettingsProvider).shortcutOverrides());
}};

// The action of `scope` that a key-down event means under the user's bindings, or none. A
// focused text field keeps plain keys and Shift combinations for itself.
std::optional<std::string> matchShortcut(StateContainer& container, ShortcutScope scope,
                                         const QKeyEvent& event);

}  // namespace velmora

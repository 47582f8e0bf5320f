/*
 * Connects Qt key events to the shortcut matcher. Releases and auto-repeats return before the
 * bindings are read or the focus is queried, so holding a key triggers its action once.
 */
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"

#include "app/core/state_container.h"
#include "app/model/shortcuts/qt_key_events.h"
#include "app/model/shortcuts/shortcut_matcher.h"

namespace velmora {

std::optional<std::string> matchShortcut(StateContainer& container, ShortcutScope scope,
                                         const QKeyEvent& event) {
  const ShortcutKeyEvent keyEvent = shortcutKeyEventOf(event);
  if (keyEvent.kind != KeyEventKind::down) return std::nullopt;
  return matchShortcut(container.read(shortcutBindingsProvider), scope, keyEvent,
                       isTextFieldFocused());
}

}  // namespace velmora

/*
 * Finds the close action for a widget by walking up its parents.
 */
#include "app/ui/settings/views/settings_scope.h"

namespace velmora {

SettingsScope::SettingsScope(SettingsCloseAction closeAction, QWidget* parent)
    : QWidget(parent), closeAction_(std::move(closeAction)) {}

SettingsCloseAction settingsCloseAction(const QWidget* view) {
  // Starts at the parent, so a scope passed in does not find itself; null gives an empty action.
  for (const QWidget* at = view ? view->parentWidget() : nullptr; at; at = at->parentWidget()) {
    if (const auto* scope = qobject_cast<const SettingsScope*>(at)) return scope->closeAction();
  }
  return {};
}

}  // namespace velmora

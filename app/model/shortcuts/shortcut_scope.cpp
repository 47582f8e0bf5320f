/*
 * Gives each scope its fixed texts; the two differ by more than case for tasks, which is shown as
 * "Boards".
 */
#include "app/model/shortcuts/shortcut_scope.h"

namespace velmora {

std::string_view scopeName(ShortcutScope scope) {
  switch (scope) {
    case ShortcutScope::global: return "global";
    case ShortcutScope::home: return "home";
    case ShortcutScope::tasks: return "tasks";
    case ShortcutScope::brainstorm: return "brainstorm";
  }
  // Reached only by a value outside the enumerators, which is treated as global.
  return "global";
}

std::string_view scopeLabel(ShortcutScope scope) {
  switch (scope) {
    case ShortcutScope::global: return "Global";
    case ShortcutScope::home: return "Home";
    case ShortcutScope::tasks: return "Boards";
    case ShortcutScope::brainstorm: return "Brainstorm";
  }
  return "Global";
}

}  // namespace velmora

/*
 * Finds key clashes by comparing a binding with the one in force for each other action of the
 * registry; the set of clashing ids comes from running that check per action.
 */
#include "app/model/shortcuts/shortcut_conflicts.h"

namespace velmora {

std::vector<const ShortcutDefinition*> conflictingShortcuts(const ShortcutDefinition& definition,
                                                            const ShortcutBinding& binding,
                                                            const ShortcutBindings& bindings) {
  std::vector<const ShortcutDefinition*> conflicts;
  for (const ShortcutDefinition& other : shortcutRegistry()) {
    // Without this skip, an action checked with its own current binding would conflict with
    // itself.
    if (other.id == definition.id) continue;
    // Ctrl+C on both home.copy and tasks.copy is no conflict: the scopes differ and neither is
    // global.
    const bool canMeet = other.scope == definition.scope || other.scope == ShortcutScope::global ||
                         definition.scope == ShortcutScope::global;
    // The pointer stays valid because the registry is never destroyed or changed.
    if (canMeet && bindingEquals(bindings.of(other), binding)) conflicts.push_back(&other);
  }
  return conflicts;
}

std::set<std::string> shortcutsWithConflicts(const ShortcutBindings& bindings) {
  std::set<std::string> ids;
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    if (!conflictingShortcuts(definition, bindings.of(definition), bindings).empty()) {
      ids.insert(definition.id);
    }
  }
  return ids;
}

}  // namespace velmora

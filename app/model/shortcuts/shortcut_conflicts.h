#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/model/shortcuts/shortcut_binding.h"
#include "app/model/shortcuts/shortcut_registry.h"

namespace velmora {

// Every other action, in registry order, that holds a combination equal to `binding` where the
// two can meet: the same scope, or either of them global.
std::vector<const ShortcutDefinition*> conflictingShortcuts(const ShortcutDefinition& definition,
                                                            const ShortcutBinding& binding,
                                                            const ShortcutBindings& bindings);

// The ids whose current binding conflicts with another action's.
std::set<std::string> shortcutsWithConflicts(const ShortcutBindings& bindings);

}  // namespace velmora

#include "app/model/shortcuts/shortcut_conflicts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<std::string> idsOf(const std::vector<const ShortcutDefinition*>& definitions) {
  std::vector<std::string> ids;
  for (const ShortcutDefinition* definition : definitions) ids.push_back(definition->id);
  return ids;
}

std::vector<std::string> conflictsOf(const char* id, const char* encoded,
                                     const ShortcutBindings& bindings = ShortcutBindings()) {
  return idsOf(conflictingShortcuts(*shortcutById(id), *decodeBinding(encoded), bindings));
}

TEST(ConflictingShortcuts, MeetInOneScopeOrThroughGlobal) {
  // Ctrl+K is global.search, which is in force on every screen.
  EXPECT_EQ(conflictsOf("home.copy", "ctrl|458766|K|107"),
            std::vector<std::string>{"global.search"});
  // Ctrl+C of the other screens never meets the boards.
  EXPECT_EQ(conflictsOf("tasks.paste", "ctrl|458758|C|99"),
            std::vector<std::string>{"tasks.copy"});
  // A global action meets every scope, in registry order.
  EXPECT_EQ(conflictsOf("global.search", "ctrl|458758|C|99"),
            (std::vector<std::string>{"home.copy", "brainstorm.copy", "tasks.copy"}));
  // An action's own combination is no conflict.
  EXPECT_TRUE(conflictsOf("home.undo", "ctrl|458781|Z|122").empty());
  // Under Alt a differing char code does not hide the clash.
  EXPECT_EQ(conflictsOf("brainstorm.fit", "alt|458772|Q|113"),
            std::vector<std::string>{"brainstorm.zoomOut"});
}

TEST(ShortcutsWithConflicts, MarksBothSidesUntilOneChanges) {
  const std::map<std::string, std::string> shared = {{"home.copy", "ctrl|458766|K|107"}};
  EXPECT_EQ(shortcutsWithConflicts(effectiveBindings(shared)),
            (std::set<std::string>{"global.search", "home.copy"}));
  const std::map<std::string, std::string> moved = {{"home.copy", "ctrl|458766|K|107"},
                                                    {"global.search", "ctrl|458758|C|99"}};
  // global.search now holds Ctrl+C, which every screen's copy uses.
  EXPECT_EQ(shortcutsWithConflicts(effectiveBindings(moved)),
            (std::set<std::string>{"global.search", "brainstorm.copy", "tasks.copy"}));
}

}  // namespace
}  // namespace velmora

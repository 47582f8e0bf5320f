/*
 * Pins the table of default shortcuts and the way stored overrides are laid over it. The first
 * tests walk the registry entry by entry and check id, scope, lookup and the parts of the default
 * binding. The conflict test feeds an untouched set of bindings to the conflict search, and the
 * last test decodes override strings into a full set. A changed default or a new action must be
 * entered in the expected list here, and a new action also changes the count of 32.
 */
#include "app/model/shortcuts/shortcut_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/model/shortcuts/key_ids.h"
#include "app/model/shortcuts/shortcut_conflicts.h"
#include "tests/model/shortcuts/binding_printer.h"

namespace velmora {
namespace {

TEST(ShortcutRegistry, ListsEveryActionWithItsDefaultInOrder) {
  const std::vector<std::string> expected = {
      "global.sidebarToggle Ctrl+B", "global.search Ctrl+K",
      "home.addEvent Shift+A",       "home.selectAll Ctrl+A",
      "home.copy Ctrl+C",            "home.paste Ctrl+V",
      "home.duplicate Ctrl+D",       "home.undo Ctrl+Z",
      "home.redo Ctrl+Shift+Z",      "brainstorm.addNode Shift+A",
      "brainstorm.fitText Ctrl+F",   "brainstorm.selectAll Ctrl+A",
      "brainstorm.copy Ctrl+C",      "brainstorm.paste Ctrl+V",
      "brainstorm.duplicate Ctrl+D", "brainstorm.undo Ctrl+Z",
      "brainstorm.redo Ctrl+Shift+Z", "brainstorm.zoomOut Alt+Q",
      "brainstorm.zoomIn Alt+W",     "brainstorm.zoomReset Alt+A",
      "brainstorm.fit Alt+E",        "brainstorm.resetView Alt+R",
      "brainstorm.spread Alt+S",     "brainstorm.tidy Alt+T",
      "brainstorm.optimizeConnections Alt+C", "brainstorm.aiSummarize Alt+D",
      "brainstorm.aiSettings Alt+G", "tasks.copy Ctrl+C",
      "tasks.paste Ctrl+V",          "tasks.duplicate Ctrl+D",
      "tasks.undo Ctrl+Z",           "tasks.redo Ctrl+Shift+Z",
  };
  std::vector<std::string> actual;
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    actual.push_back(definition.id + " " + formatShortcut(definition.defaultBinding));
    // The part of the id before the dot has to name the scope: "home.copy" gives "home".
    EXPECT_EQ(definition.id.substr(0, definition.id.find('.')), scopeName(definition.scope));
    // Compares addresses, so the lookup must hand out the registry's own entry and not a copy. Two
    // entries sharing an id would fail here too, as the lookup can return only one of them.
    EXPECT_EQ(shortcutById(definition.id), &definition);
  }
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(shortcutById("global.unknown"), nullptr);
}

TEST(ShortcutRegistry, DefaultsAreLetterKeysMatchedByCharacter) {
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    const ShortcutBinding& binding = definition.defaultBinding;
    ASSERT_EQ(binding.label.size(), 1u) << definition.id;
    const char letter = binding.label[0];
    EXPECT_EQ(binding.keyId, keyIdOfCharacter(letter)) << definition.id;
    // The character code is that of the lower-case letter while the label is upper case: for 'B'
    // it is 66 - 65 + 97 = 98.
    EXPECT_EQ(binding.charCode, letter - 'A' + 'a') << definition.id;
    EXPECT_FALSE(binding.meta) << definition.id;
  }
  ShortcutBinding sidebar;
  sidebar.keyId = 458757;
  sidebar.charCode = 98;
  sidebar.label = "B";
  sidebar.ctrl = true;
  EXPECT_EQ(shortcutById("global.sidebarToggle")->defaultBinding, sidebar);
}

// Home, brainstorm and tasks share bindings such as Ctrl+C, so the same keys in different page
// scopes must not be reported as a conflict.
TEST(ShortcutRegistry, DefaultsDoNotConflict) {
  EXPECT_TRUE(shortcutsWithConflicts(ShortcutBindings()).empty());
}

TEST(ShortcutRegistry, DefaultOfAnUnlabelledKeyShowsQuestionMark) {
  const ShortcutBinding home = makeDefaultBinding(keyIdOfUsage(0x4A), false, true, false);
  EXPECT_EQ(home.label, "?");
  EXPECT_EQ(home.charCode, 0);
  // A digit has no lower case, so its code is the plain character code of '7', 55.
  EXPECT_EQ(makeDefaultBinding(keyIdOfCharacter('7'), true, false, false).charCode, 55);
}

TEST(EffectiveBindings, OverridesThatDecodeReplaceTheDefault) {
  const std::map<std::string, std::string> overrides = {
      {"global.search", "ctrl+shift|458767|L|108"},
      {"home.undo", "ctrl|B|458757|98"},  // unreadable: the default stays
      {"tasks.copy", "ctrl|458757"},      // unreadable
      {"global.nothing", "ctrl|458757|B|98"},
  };
  const ShortcutBindings bindings = effectiveBindings(overrides);
  // One binding for each registered action: the unknown id "global.nothing" adds none, and the two
  // unreadable overrides remove none.
  ASSERT_EQ(bindings.size(), 32u);
  EXPECT_EQ(formatShortcut(*bindings.find("global.search")), "Ctrl+Shift+L");
  EXPECT_EQ(bindings.find("global.search")->charCode, 108);
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    if (definition.id != "global.search") {
      EXPECT_EQ(bindings.of(definition), definition.defaultBinding) << definition.id;
    }
  }
  EXPECT_EQ(bindings.find("global.nothing"), nullptr);
  EXPECT_EQ(effectiveBindings(std::map<std::string, std::string>{}), ShortcutBindings());
}

}  // namespace
}  // namespace velmora

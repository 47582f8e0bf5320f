/*
 * Checks the two halves of shortcut handling: finding the action for a key event, and recording a
 * pressed combination as a binding. Small builders make events in which the physical position and
 * the typed character can differ, as they do on German and French layouts. Without Alt a binding
 * with a char code follows the typed character; with Alt, or with char code 0, it follows the
 * position. Recording keeps the same split, so that a captured binding matches the event it came
 * from.
 */
#include "app/model/shortcuts/shortcut_matcher.h"

#include <gtest/gtest.h>

#include <Qt>
#include <map>
#include <optional>
#include <string>

#include "app/model/shortcuts/key_ids.h"
#include "tests/model/shortcuts/binding_printer.h"

namespace velmora {
namespace {

// M, C, A and S stand for meta, ctrl, alt and shift, in any order; an empty string means none is
// held.
ShortcutModifiers held(std::string_view modifiers) {
  ShortcutModifiers m;
  m.meta = modifiers.find('M') != std::string_view::npos;
  m.ctrl = modifiers.find('C') != std::string_view::npos;
  m.alt = modifiers.find('A') != std::string_view::npos;
  m.shift = modifiers.find('S') != std::string_view::npos;
  return m;
}

// A character key: `position` is the US letter at the physical position, `types` what the
// layout types there.
ShortcutKeyEvent typing(char position, char types, std::string_view modifiers,
                        KeyEventKind kind = KeyEventKind::down) {
  ShortcutKeyEvent event;
  event.kind = kind;
  event.physicalKey = keyIdOfCharacter(position);
  // Logical keys are lower case and labels upper case: typing('Y', 'z', "C") gives the Y position,
  // key 122 and label "Z". Digits and signs pass unchanged.
  event.logicalKey = types >= 'A' && types <= 'Z' ? types - 'A' + 'a' : types;
  event.logicalLabel = std::string(1, types >= 'a' && types <= 'z' ? types - 'a' + 'A' : types);
  event.modifiers = held(modifiers);
  return event;
}

ShortcutKeyEvent us(char key, std::string_view modifiers, KeyEventKind kind = KeyEventKind::down) {
  return typing(key, key, modifiers, kind);
}

// A named key such as F5 or Escape.
ShortcutKeyEvent named(int usage, int qtKey, std::string label, std::string_view modifiers) {
  // kind keeps its default, which has to act as a key press for the matches further down.
  ShortcutKeyEvent event;
  event.physicalKey = keyIdOfUsage(usage);
  event.logicalKey = qtKey;
  event.logicalLabel = std::move(label);
  event.modifiers = held(modifiers);
  return event;
}

struct MatchCase {
  const char* what;
  friend void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.what; }
  ShortcutScope scope;
  ShortcutKeyEvent event;
  // In the cases here true blocks Shift+A and a plain Space, but not combinations with Ctrl or
  // Alt.
  bool textFieldFocused;
  std::optional<std::string> expected;
};

class MatchShortcut : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchShortcut, WithDefaultBindings) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(matchShortcut(ShortcutBindings(), c.scope, c.event, c.textFieldFocused), c.expected)
      << c.what;
}

using S = ShortcutScope;
using K = KeyEventKind;

// Modifiers must match exactly, so an extra Alt or Win gives no match. Scopes are just as strict:
// Ctrl+K is found in global but not in home, so a caller that wants global actions has to ask for
// that scope. On the German layout the key at the US Y position types z, and Ctrl+Z compares that
// 'z', 122, with the char code of the undo binding.
INSTANTIATE_TEST_SUITE_P(
    Events, MatchShortcut,
    ::testing::Values(
        MatchCase{"Ctrl+B", S::global, us('B', "C"), false, "global.sidebarToggle"},
        MatchCase{"a held key repeats", S::global, us('B', "C", K::repeat), false, std::nullopt},
        MatchCase{"key up", S::global, us('B', "C", K::up), false, std::nullopt},
        MatchCase{"Shift+A on the canvas", S::brainstorm, us('A', "S"), false, "brainstorm.addNode"},
        MatchCase{"Shift+A while typing in a node", S::brainstorm, us('A', "S"), true, std::nullopt},
        MatchCase{"Shift+A in the week plan", S::home, us('A', "S"), false, "home.addEvent"},
        MatchCase{"Ctrl+A still acts in a text field", S::home, us('A', "C"), true, "home.selectAll"},
        MatchCase{"Alt+Q still acts in a text field", S::brainstorm, us('Q', "A"), true,
                  "brainstorm.zoomOut"},
        MatchCase{"Ctrl+Z", S::home, us('Z', "C"), false, "home.undo"},
        MatchCase{"Ctrl+Shift+Z is not Ctrl+Z", S::tasks, us('Z', "CS"), false, "tasks.redo"},
        MatchCase{"an extra Alt", S::home, us('Z', "CA"), false, std::nullopt},
        MatchCase{"an extra Win", S::home, us('Z', "CM"), false, std::nullopt},
        MatchCase{"plain Z", S::home, us('Z', ""), false, std::nullopt},
        MatchCase{"Ctrl+K in its scope", S::global, us('K', "C"), false, "global.search"},
        MatchCase{"Ctrl+K in another scope", S::home, us('K', "C"), false, std::nullopt},
        MatchCase{"global actions need the global caller", S::brainstorm, us('B', "C"), false,
                  std::nullopt},
        // German layout: the US Y position types z, so Ctrl+Z follows the character.
        MatchCase{"Ctrl+Z on a German layout", S::brainstorm, typing('Y', 'z', "C"), false,
                  "brainstorm.undo"},
        MatchCase{"Ctrl at the US Z position types y", S::brainstorm, typing('Z', 'y', "C"), false,
                  std::nullopt},
        // French layout: Alt goes by position whatever the key types.
        MatchCase{"Alt at the Q position on a French layout", S::brainstorm, typing('Q', 'a', "A"),
                  false, "brainstorm.zoomOut"},
        MatchCase{"Alt at the A position on a French layout", S::brainstorm, typing('A', 'q', "A"),
                  false, "brainstorm.zoomReset"},
        MatchCase{"a named key without binding", S::brainstorm, named(0x3E, Qt::Key_F5, "F5", ""),
                  false, std::nullopt}));

// home.undo has moved to Ctrl+U, so Ctrl+Z is free for home.copy. home.redo has Alt and char code
// 0, and goes by key id 458814, which is usage 0x3E. Space has char code 32 and no modifier, so it
// fires on the canvas but stays quiet in a text field.
TEST(MatchShortcutOverrides, FollowTheEffectiveBindingsAndTakeTheFirstHit) {
  const ShortcutBindings bindings = effectiveBindings(std::map<std::string, std::string>{
      {"home.undo", "ctrl|458776|U|117"},
      {"home.copy", "ctrl|458781|Z|122"},        // now shares Ctrl+Z with nothing but itself
      {"home.redo", "alt|458814|F5|0"},          // by physical key
      {"brainstorm.addNode", "|458796|Space|32"}});
  EXPECT_EQ(matchShortcut(bindings, S::home, us('U', "C"), false), "home.undo");
  EXPECT_EQ(matchShortcut(bindings, S::home, us('Z', "C"), false), "home.copy");
  EXPECT_EQ(matchShortcut(bindings, S::home, named(0x3E, Qt::Key_F5, "F5", "A"), false),
            "home.redo");
  ShortcutKeyEvent space = named(0x2C, Qt::Key_Space, "Space", "");
  space.logicalKey = ' ';
  EXPECT_EQ(matchShortcut(bindings, S::brainstorm, space, false), "brainstorm.addNode");
  EXPECT_EQ(matchShortcut(bindings, S::brainstorm, space, true), std::nullopt);

  // Two actions of one scope on one combination: registry order decides.
  const ShortcutBindings shared = effectiveBindings(
      std::map<std::string, std::string>{{"home.redo", "ctrl|458781|Z|122"}});
  // home.undo still holds its default Ctrl+Z, so both actions match and the earlier one is
  // returned.
  EXPECT_EQ(matchShortcut(shared, S::home, us('Z', "C"), false), "home.undo");
}

struct CaptureCase {
  const char* what;
  friend void PrintTo(const CaptureCase& c, std::ostream* out) { *out << c.what; }
  ShortcutKeyEvent event;
  std::optional<std::string> expected;  // encoded binding
};

class BindingFromEvent : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(BindingFromEvent, RecordsTheCombination) {
  const CaptureCase& c = GetParam();
  const std::optional<ShortcutBinding> binding = bindingFromEvent(c.event);
  // Encoding before the comparison checks modifiers, key id, label and char code at once, and a
  // failure prints readable text.
  EXPECT_EQ(binding ? std::optional(encodeBinding(*binding)) : std::nullopt, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Events, BindingFromEvent,
    ::testing::Values(
        CaptureCase{"Ctrl alone", named(0xE0, Qt::Key_Control, "Ctrl", "C"), std::nullopt},
        CaptureCase{"right Alt alone", named(0xE6, Qt::Key_AltGr, "AltGr", "A"), std::nullopt},
        CaptureCase{"Win alone", named(0xE3, Qt::Key_Super_L, "Super_L", "M"), std::nullopt},
        CaptureCase{"Shift alone", named(0xE1, Qt::Key_Shift, "Shift", "S"), std::nullopt},
        CaptureCase{"Caps Lock", named(0x39, Qt::Key_CapsLock, "CapsLock", ""), std::nullopt},
        CaptureCase{"Ctrl+F5", named(0x3E, Qt::Key_F5, "F5", "C"), "ctrl|458814|F5|16777268"},
        CaptureCase{"Alt+Q", us('Q', "A"), "alt|458772|Q|0"},
        CaptureCase{"Q", us('Q', ""), "|458772|Q|113"},
        CaptureCase{"Shift+Escape", named(0x29, Qt::Key_Escape, "Esc", "S"),
                    "shift|458793|Esc|16777216"},
        CaptureCase{"Enter", named(0x28, Qt::Key_Return, "Return", ""), "|458792|\u21B5|16777220"},
        CaptureCase{"Home has no label", named(0x4A, Qt::Key_Home, "Home", "C"),
                    "ctrl|458826|?|16777232"},
        CaptureCase{"French A position without Alt", typing('Q', 'a', ""), "|458772|A|97"},
        CaptureCase{"French A position with Alt", typing('Q', 'a', "A"), "alt|458772|Q|0"},
        CaptureCase{"all modifiers", us('K', "MCAS"), "meta+ctrl+alt+shift|458766|K|0"}));

TEST(BindingFromEvent, KeepsACharacterOutsideTheKeyTable) {
  ShortcutKeyEvent event;
  event.physicalKey = keyIdOfUsage(0x2F);  // the US [ position types ü on a German layout
  event.logicalKey = 0xFC;
  event.logicalLabel = "\u00DC";
  event.modifiers = held("C");
  const auto binding = bindingFromEvent(event);
  ASSERT_TRUE(binding);
  // The typed character supplies the label here, not the table's sign for usage 0x2F or the "?"
  // that Home gets.
  EXPECT_EQ(binding->label, "\u00DC");
  EXPECT_EQ(binding->charCode, 0xFC);
  // Under Ctrl the match goes by char code 0xFC, so the recorded binding must fire on the event
  // that made it.
  EXPECT_TRUE(bindingMatchesEvent(*binding, event));
}

}  // namespace
}  // namespace velmora

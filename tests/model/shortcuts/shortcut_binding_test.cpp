/*
 * Pins the text form in which bindings are stored, the rules by which two of them count as equal,
 * and the form used for display. The text has four fields separated by "|": modifier words, key
 * id, label and char code. decodeBinding also takes three fields and returns nullopt for text it
 * cannot read. The char code decides how bindings compare: a non-zero one without Alt goes by
 * character, while zero or Alt goes by key id.
 */
#include "app/model/shortcuts/shortcut_binding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/model/shortcuts/key_ids.h"
#include "tests/model/shortcuts/binding_printer.h"

namespace velmora {
namespace {

// The modifier letters are M, C, A and S, upper case and in any order; the word order in the
// encoded text comes from encodeBinding.
ShortcutBinding binding(std::int64_t keyId, std::int64_t charCode, std::string label,
                        std::string modifiers) {
  ShortcutBinding b;
  b.keyId = keyId;
  b.charCode = charCode;
  b.label = std::move(label);
  b.meta = modifiers.find('M') != std::string::npos;
  b.ctrl = modifiers.find('C') != std::string::npos;
  b.alt = modifiers.find('A') != std::string::npos;
  b.shift = modifiers.find('S') != std::string::npos;
  return b;
}

const std::int64_t kB = keyIdOfCharacter('B');

TEST(ShortcutBindingText, EncodesModifierWordsInFixedOrder) {
  EXPECT_EQ(encodeBinding(binding(kB, 98, "B", "C")), "ctrl|458757|B|98");
  EXPECT_EQ(encodeBinding(binding(458814, 0, "F5", "AS")), "alt+shift|458814|F5|0");
  EXPECT_EQ(encodeBinding(binding(kB, 98, "B", "SACM")), "meta+ctrl+alt+shift|458757|B|98");
  // With no modifiers the first field is empty but its separator stays, so the key id remains the
  // second field.
  EXPECT_EQ(encodeBinding(binding(kB, 98, "B", "")), "|458757|B|98");
}

struct DecodeCase {
  const char* text;
  friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
  std::optional<ShortcutBinding> expected;
};

class DecodeBinding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeBinding, ReadsStoredText) {
  EXPECT_EQ(decodeBinding(GetParam().text), GetParam().expected) << GetParam().text;
}

// The key id must be plain digits that fit 64 bits: a leading space, a stray letter, an empty
// field or twenty nines give nullopt. A bad char code is milder and becomes 0. Five pieces are
// accepted for a "|" label, whose split leaves two empty ones in the middle, but not for
// a|1|B|98|x.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeBinding,
    ::testing::Values(
        DecodeCase{"ctrl|458757|B|98", binding(kB, 98, "B", "C")},
        // Three fields: the char code comes from the label.
        DecodeCase{"ctrl|458757|B", binding(kB, 98, "B", "C")},
        DecodeCase{"alt|458814|F5", binding(458814, 0, "F5", "A")},
        // A char code that is no number matches by physical key.
        DecodeCase{"ctrl|458757|B|x", binding(kB, 0, "B", "C")},
        DecodeCase{"|458757|B|98", binding(kB, 98, "B", "")},
        DecodeCase{"shift+ctrl|458757|B|98", binding(kB, 98, "B", "CS")},
        // Unknown and upper-case words are ignored.
        DecodeCase{"Ctrl+hyper+alt|458757|B|98", binding(kB, 98, "B", "A")},
        DecodeCase{"meta+ctrl+alt+shift|458757|B|98", binding(kB, 98, "B", "MCAS")},
        DecodeCase{"ctrl|458757||0", binding(kB, 0, "", "C")},
        // A captured "|" key keeps its label.
        DecodeCase{"shift|458801|||124", binding(458801, 124, "|", "S")},
        DecodeCase{"ctrl|B|458757|98", std::nullopt},
        DecodeCase{"ctrl|458757", std::nullopt},
        DecodeCase{"a|1|B|98|x", std::nullopt},
        DecodeCase{"ctrl||B|98", std::nullopt},
        DecodeCase{"ctrl| 458757|B|98", std::nullopt},
        DecodeCase{"ctrl|4587x57|B|98", std::nullopt},
        DecodeCase{"ctrl|99999999999999999999|B|98", std::nullopt},
        DecodeCase{"", std::nullopt}));

TEST(ShortcutBindingText, CapturedBindingsSurviveTheRoundTrip) {
  for (const ShortcutBinding& b :
       {binding(kB, 98, "B", "C"), binding(458801, 124, "|", "S"), binding(458814, 16777268, "F5", "MC"),
        binding(458792, 0, "\u21B5", "AS")}) {
    EXPECT_EQ(decodeBinding(encodeBinding(b)), b) << encodeBinding(b);
  }
}

TEST(ShortcutBindingEquality, ComparesEffectiveKeyAndModifiersOnly) {
  EXPECT_TRUE(bindingEquals(binding(kB, 98, "B", "C"), binding(kB, 98, "b?", "C")));
  // Under Alt only the key id counts.
  EXPECT_TRUE(bindingEquals(binding(kB, 98, "B", "A"), binding(kB, 0, "B", "A")));
  // One side goes by character 98, the other by key id, so they differ although the physical key
  // is the same.
  EXPECT_FALSE(bindingEquals(binding(kB, 98, "B", "C"), binding(kB, 0, "B", "C")));
  // By character, the physical key does not matter.
  EXPECT_TRUE(bindingEquals(binding(kB, 98, "B", "C"), binding(keyIdOfCharacter('N'), 98, "B", "C")));
  EXPECT_FALSE(bindingEquals(binding(kB, 98, "B", "C"), binding(kB, 98, "B", "CS")));
  EXPECT_FALSE(bindingEquals(binding(kB, 98, "B", "C"), binding(kB, 98, "B", "MC")));
}

TEST(ShortcutBindingText, CharCodeOfLabel) {
  // Letters give their lower-case code, 'b' = 98, and digits their own, '7' = 55. The other labels
  // here give 0, which makes a binding match by physical key.
  EXPECT_EQ(charCodeOfLabel("B"), 98);
  EXPECT_EQ(charCodeOfLabel("b"), 98);
  EXPECT_EQ(charCodeOfLabel("7"), 55);
  EXPECT_EQ(charCodeOfLabel("F5"), 0);
  EXPECT_EQ(charCodeOfLabel("\u21B5"), 0);
  EXPECT_EQ(charCodeOfLabel("-"), 0);
  EXPECT_EQ(charCodeOfLabel(""), 0);
  EXPECT_EQ(charCodeOfLabel(std::nullopt), 0);
}

// Differs from the stored order, which puts meta first; meta reads as Win here.
TEST(ShortcutBindingFormat, ModifiersComeInTheOrderCtrlWinAltShift) {
  EXPECT_EQ(formatShortcut(binding(kB, 98, "B", "MC")), "Ctrl+Win+B");
  EXPECT_EQ(formatShortcut(binding(458814, 0, "F5", "SAMC")), "Ctrl+Win+Alt+Shift+F5");
  EXPECT_EQ(formatShortcut(binding(keyIdOfCharacter('Z'), 122, "Z", "CS")), "Ctrl+Shift+Z");
  EXPECT_EQ(formatShortcut(binding(keyIdOfCharacter('Q'), 0, "Q", "A")), "Alt+Q");
  EXPECT_EQ(formatShortcut(binding(kB, 98, "B", "")), "B");
  EXPECT_EQ(bindingParts(binding(kB, 98, "B", "SA")), (std::vector<std::string>{"Alt", "Shift", "B"}));
}

}  // namespace
}  // namespace velmora

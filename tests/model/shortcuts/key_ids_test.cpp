/*
 * Checks that evdev codes, Windows scan codes and Qt keys lead to one id per physical key, so that
 * a stored binding means the same key on each platform. The id is a USB HID usage with its usage
 * page added: 458752 plus the usage, so A with usage 0x04 is 458756. A table of sample keys drives
 * the three converters. Further tests sweep whole code ranges for gaps, pin the labels, and check
 * the order in which physicalKeyOf tries the native code and the Qt key.
 */
#include "app/model/shortcuts/key_ids.h"

#include <gtest/gtest.h>

#include <Qt>
#include <set>

namespace velmora {
namespace {

// One physical key as each platform names it.
struct PhysicalKey {
  const char* name;
  friend void PrintTo(const PhysicalKey& k, std::ostream* out) { *out << k.name; }
  std::uint32_t evdev;
  // Extended keys have 0x100 added to the scan code: Enter is 0x1C, keypad Enter 0x11C.
  std::uint32_t windowsSet1;
  int qtKey;
  // Separates keys that share a Qt code: Key_Slash is usage 0x38 on the main block and 0x54 on the
  // keypad.
  bool keypad;
  int usage;
};

class KeyTables : public ::testing::TestWithParam<PhysicalKey> {};

TEST_P(KeyTables, EveryPlatformCodeNamesTheSameHidUsage) {
  const PhysicalKey& key = GetParam();
  const std::int64_t expected = keyIdOfUsage(key.usage);
  EXPECT_EQ(keyIdFromEvdevCode(key.evdev), expected) << key.name;
  EXPECT_EQ(keyIdFromWindowsScanCode(key.windowsSet1), expected) << key.name;
  EXPECT_EQ(keyIdFromQtKey(key.qtKey, key.keypad), expected) << key.name;
}

// Rows with the same usage cover different Qt codes of one key: Key_1 and Key_Exclam both give
// 0x1E, and the keypad's 7 gives 0x5F whether it arrives as Key_7 or as Key_Home. Num Lock and
// Pause may look swapped, but 0x145 and 0x45 are the codes that Windows key events carry.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTables,
    ::testing::Values(
        PhysicalKey{"A", 30, 0x1E, Qt::Key_A, false, 0x04},
        PhysicalKey{"B", 48, 0x30, Qt::Key_B, false, 0x05},
        PhysicalKey{"Q", 16, 0x10, Qt::Key_Q, false, 0x14},
        PhysicalKey{"Y", 21, 0x15, Qt::Key_Y, false, 0x1C},
        PhysicalKey{"Z", 44, 0x2C, Qt::Key_Z, false, 0x1D},
        PhysicalKey{"M", 50, 0x32, Qt::Key_M, false, 0x10},
        PhysicalKey{"1", 2, 0x02, Qt::Key_1, false, 0x1E},
        PhysicalKey{"1 shifted", 2, 0x02, Qt::Key_Exclam, false, 0x1E},
        PhysicalKey{"0", 11, 0x0B, Qt::Key_0, false, 0x27},
        PhysicalKey{"Enter", 28, 0x1C, Qt::Key_Return, false, 0x28},
        PhysicalKey{"Escape", 1, 0x01, Qt::Key_Escape, false, 0x29},
        PhysicalKey{"Backspace", 14, 0x0E, Qt::Key_Backspace, false, 0x2A},
        PhysicalKey{"Tab", 15, 0x0F, Qt::Key_Tab, false, 0x2B},
        PhysicalKey{"Space", 57, 0x39, Qt::Key_Space, false, 0x2C},
        PhysicalKey{"minus", 12, 0x0C, Qt::Key_Minus, false, 0x2D},
        PhysicalKey{"equal shifted", 13, 0x0D, Qt::Key_Plus, false, 0x2E},
        PhysicalKey{"left bracket", 26, 0x1A, Qt::Key_BracketLeft, false, 0x2F},
        PhysicalKey{"right bracket", 27, 0x1B, Qt::Key_BracketRight, false, 0x30},
        PhysicalKey{"backslash", 43, 0x2B, Qt::Key_Backslash, false, 0x31},
        PhysicalKey{"semicolon", 39, 0x27, Qt::Key_Semicolon, false, 0x33},
        PhysicalKey{"quote", 40, 0x28, Qt::Key_Apostrophe, false, 0x34},
        PhysicalKey{"backquote", 41, 0x29, Qt::Key_QuoteLeft, false, 0x35},
        PhysicalKey{"comma", 51, 0x33, Qt::Key_Comma, false, 0x36},
        PhysicalKey{"period", 52, 0x34, Qt::Key_Period, false, 0x37},
        PhysicalKey{"slash", 53, 0x35, Qt::Key_Slash, false, 0x38},
        PhysicalKey{"F1", 59, 0x3B, Qt::Key_F1, false, 0x3A},
        PhysicalKey{"F10", 68, 0x44, Qt::Key_F10, false, 0x43},
        PhysicalKey{"F11", 87, 0x57, Qt::Key_F11, false, 0x44},
        PhysicalKey{"F12", 88, 0x58, Qt::Key_F12, false, 0x45},
        PhysicalKey{"Delete", 111, 0x153, Qt::Key_Delete, false, 0x4C},
        PhysicalKey{"Home", 102, 0x147, Qt::Key_Home, false, 0x4A},
        PhysicalKey{"right", 106, 0x14D, Qt::Key_Right, false, 0x4F},
        PhysicalKey{"left", 105, 0x14B, Qt::Key_Left, false, 0x50},
        PhysicalKey{"down", 108, 0x150, Qt::Key_Down, false, 0x51},
        PhysicalKey{"up", 103, 0x148, Qt::Key_Up, false, 0x52},
        PhysicalKey{"keypad Enter", 96, 0x11C, Qt::Key_Enter, true, 0x58},
        PhysicalKey{"keypad 7", 71, 0x47, Qt::Key_7, true, 0x5F},
        PhysicalKey{"keypad 7 as Home", 71, 0x47, Qt::Key_Home, true, 0x5F},
        PhysicalKey{"keypad slash", 98, 0x135, Qt::Key_Slash, true, 0x54},
        PhysicalKey{"Num Lock", 69, 0x145, Qt::Key_NumLock, false, 0x53},
        PhysicalKey{"Pause", 119, 0x45, Qt::Key_Pause, false, 0x48},
        PhysicalKey{"left Control", 29, 0x1D, Qt::Key_Control, false, 0xE0},
        PhysicalKey{"left Win", 125, 0x15B, Qt::Key_Super_L, false, 0xE3},
        PhysicalKey{"right Alt", 100, 0x138, Qt::Key_AltGr, false, 0xE6}));

// Qt::Key_Control stands for both Control keys and maps to the left one, 0xE0, so it takes a
// native code to get 0xE4. Right Shift has no extended bit: its scan code is plain 0x36.
TEST(KeyTables, NativeCodesTellLeftFromRight) {
  EXPECT_EQ(keyIdFromEvdevCode(97), keyIdOfUsage(0xE4));
  EXPECT_EQ(keyIdFromWindowsScanCode(0x11D), keyIdOfUsage(0xE4));
  EXPECT_EQ(keyIdFromEvdevCode(54), keyIdOfUsage(0xE5));
  EXPECT_EQ(keyIdFromWindowsScanCode(0x36), keyIdOfUsage(0xE5));
  // Codes outside the tables give nullopt rather than a neighbouring key or 0.
  EXPECT_EQ(keyIdFromEvdevCode(0), std::nullopt);
  EXPECT_EQ(keyIdFromEvdevCode(84), std::nullopt);
  EXPECT_EQ(keyIdFromWindowsScanCode(0x1C0), std::nullopt);
  EXPECT_EQ(keyIdFromQtKey(Qt::Key_unknown, false), std::nullopt);
}

TEST(KeyTables, EveryLabelledKeyIsReachableOnEveryPlatform) {
  std::set<std::int64_t> labelled;
  for (int usage = 0; usage < 0x100; ++usage) {
    if (keyLabelFor(keyIdOfUsage(usage))) labelled.insert(keyIdOfUsage(usage));
  }
  // Adding or removing a label means changing this number. Without the check an empty label table
  // would pass, since the last loop would have nothing to test.
  ASSERT_EQ(labelled.size(), 69u);

  std::set<std::int64_t> evdev, windows, qt;
  // The upper half, from 0x100, holds the extended scan codes.
  for (std::uint32_t code = 0; code < 0x200; ++code) {
    if (auto id = keyIdFromEvdevCode(code)) evdev.insert(*id);
    if (auto id = keyIdFromWindowsScanCode(code)) windows.insert(*id);
  }
  // Printable ASCII first, then the block from Key_Escape, where Qt keeps the function and arrow
  // keys. The keypad flag is false in both loops, so a labelled key must be reachable without it.
  for (int key = 0x20; key < 0x7F; ++key) {
    if (auto id = keyIdFromQtKey(key, false)) qt.insert(*id);
  }
  for (int key = Qt::Key_Escape; key < Qt::Key_Escape + 0x100; ++key) {
    if (auto id = keyIdFromQtKey(key, false)) qt.insert(*id);
  }
  for (std::int64_t id : labelled) {
    EXPECT_TRUE(evdev.count(id)) << "evdev lacks " << *keyLabelFor(id);
    EXPECT_TRUE(windows.count(id)) << "set 1 lacks " << *keyLabelFor(id);
    EXPECT_TRUE(qt.count(id)) << "Qt lacks " << *keyLabelFor(id);
  }
}

TEST(KeyLabels, NameKeysByPosition) {
  EXPECT_EQ(keyLabelFor(458756), "A");
  EXPECT_EQ(keyLabelFor(458791), "0");
  EXPECT_EQ(keyLabelFor(458814), "F5");
  EXPECT_EQ(keyLabelFor(458792), "\u21B5");
  EXPECT_EQ(keyLabelFor(458801), "\\");
  EXPECT_EQ(keyLabelFor(458834), "\u2191");
  EXPECT_EQ(keyLabelFor(keyIdOfUsage(0x4A)), std::nullopt);  // Home
  EXPECT_EQ(keyLabelFor(0x04), std::nullopt);                // usage without the page
}

// Three steps in order: the native code, the Qt key, then 0. Ids include the usage page, so 0
// cannot be mistaken for a key.
TEST(PhysicalKey, NativeScanCodeWinsOverTheLayoutsKey) {
#ifdef _WIN32
  const std::uint32_t nativeQ = 0x10;
#else
  const std::uint32_t nativeQ = 16 + 8;  // X11 keycode of the Q position
#endif
  // On a French layout the Q position types A; the physical key stays Q.
  EXPECT_EQ(physicalKeyOf(nativeQ, Qt::Key_A, false), keyIdOfCharacter('Q'));
  // Without a native code the Qt key stands in.
  EXPECT_EQ(physicalKeyOf(0, Qt::Key_A, false), keyIdOfCharacter('A'));
  // An unknown native code falls back too; a key nobody knows is 0.
  EXPECT_EQ(physicalKeyOf(0x1FF, Qt::Key_F5, false), keyIdOfUsage(0x3E));
  EXPECT_EQ(physicalKeyOf(0, Qt::Key_unknown, false), 0);
}

}  // namespace
}  // namespace velmora

/*
 * Translates key codes of Linux, Windows and Qt into one set of physical key ids, and ids into
 * display labels. The tables map a platform code to a HID usage, and lookUp adds the keyboard page
 * to turn that usage into an id. physicalKeyOf is the entry point for a whole key event: it tries
 * the native table of the platform first and falls back to keyIdFromQtKey, which knows only US
 * positions. All tables are constant, so the functions share no changing state and can be called
 * in any order.
 */
#include "app/model/shortcuts/key_ids.h"

#include <Qt>
#include <iterator>
#include <utility>

namespace velmora {
namespace {

// HID usages of the keyboard page that the tables name.
enum Usage : int {
  // Names without a value count on from the one before: kA is 0x04, so kZ is 0x1D. A name inserted
  // within a run shifts all that follow it up to the next explicit value, and with them the ids
  // that stored bindings contain. keyIdOfCharacter computes the same letter and digit usages by
  // arithmetic and must agree with this list.
  kA = 0x04, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  // The digits follow the key row, not their value: k1 is 0x1E, k9 is 0x26 and k0 comes last at
  // 0x27. This is why keyIdOfCharacter treats '0' separately.
  k1 = 0x1E, k2, k3, k4, k5, k6, k7, k8, k9, k0,
  kEnter = 0x28, kEscape, kBackspace, kTab, kSpace, kMinus, kEqual, kBracketLeft, kBracketRight,
  // kNonUsHash takes 0x32 and so keeps kSemicolon at 0x33.
  kBackslash, kNonUsHash, kSemicolon, kQuote, kBackquote, kComma, kPeriod, kSlash, kCapsLock,
  kF1 = 0x3A, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kPrintScreen = 0x46, kScrollLock, kPause, kInsert, kHome, kPageUp, kDelete, kEnd, kPageDown,
  kRight, kLeft, kDown, kUp, kNumLock,
  // The number block has usages of its own, so kPadEnter (0x58) and kEnter (0x28) give different
  // ids and a binding by physical key tells them apart.
  kPadSlash = 0x54, kPadAsterisk, kPadMinus, kPadPlus, kPadEnter,
  kPad1, kPad2, kPad3, kPad4, kPad5, kPad6, kPad7, kPad8, kPad9, kPad0, kPadPeriod,
  // This is the additional ISO key, distinct from kBackslash: evdev reports 86 for it and 43 for
  // the other, Windows 0x56 and 0x2B.
  kNonUsBackslash = 0x64, kApplication, kPower, kPadEqual,
  // The function keys are not one range: kF12 is 0x45 and the next usage is kPrintScreen, so F13
  // needs a new start.
  kF13 = 0x68, kF14, kF15, kF16, kF17, kF18, kF19, kF20, kF21, kF22, kF23, kF24,
  kMute = 0x7F, kVolumeUp, kVolumeDown,
  kPadComma = 0x85,
  kIntl1 = 0x87, kIntl2, kIntl3, kIntl4, kIntl5, kIntl6,
  kLang1 = 0x90, kLang2, kLang3, kLang4, kLang5,
  // The four left modifiers come first and the right ones in the same order, so each right usage
  // is its left one plus 4: kLeftControl is 0xE0 and kRightControl 0xE4.
  kLeftControl = 0xE0, kLeftShift, kLeftAlt, kLeftMeta, kRightControl, kRightShift, kRightAlt,
  kRightMeta,
};

using CodeToUsage = std::pair<std::uint32_t, int>;

// Scans the table from the front and returns at the first match, so a code listed twice would use
// only its first entry. The result is a full id, not the bare usage: evdev code 30 finds kA (0x04)
// and gives 458752 + 4 = 458756. The array is taken by reference so that its length N is deduced
// and tables of different sizes share this code.
template <std::size_t N>
std::optional<std::int64_t> lookUp(const CodeToUsage (&table)[N], std::uint32_t code) {
  for (const auto& [from, usage] : table) {
    if (from == code) return keyIdOfUsage(usage);
  }
  return std::nullopt;
}

// Labels show what a key types on a US layout without Shift, or a name or symbol for keys that
// type nothing visible. Number block keys, modifiers and locks have no entry, so keyLabelFor
// returns none for them.
constexpr std::pair<int, std::string_view> kKeyLabels[] = {
    {kA, "A"}, {kB, "B"}, {kC, "C"}, {kD, "D"}, {kE, "E"}, {kF, "F"}, {kG, "G"}, {kH, "H"},
    {kI, "I"}, {kJ, "J"}, {kK, "K"}, {kL, "L"}, {kM, "M"}, {kN, "N"}, {kO, "O"}, {kP, "P"},
    {kQ, "Q"}, {kR, "R"}, {kS, "S"}, {kT, "T"}, {kU, "U"}, {kV, "V"}, {kW, "W"}, {kX, "X"},
    {kY, "Y"}, {kZ, "Z"},
    {k1, "1"}, {k2, "2"}, {k3, "3"}, {k4, "4"}, {k5, "5"}, {k6, "6"}, {k7, "7"}, {k8, "8"},
    {k9, "9"}, {k0, "0"},
    {kF1, "F1"}, {kF2, "F2"}, {kF3, "F3"}, {kF4, "F4"}, {kF5, "F5"}, {kF6, "F6"},
    {kF7, "F7"}, {kF8, "F8"}, {kF9, "F9"}, {kF10, "F10"}, {kF11, "F11"}, {kF12, "F12"},
    {kSpace, "Space"}, {kEnter, "\u21B5"}, {kTab, "Tab"}, {kBackspace, "\u232B"},
    {kDelete, "\u2326"}, {kEscape, "Esc"},
    {kUp, "\u2191"}, {kDown, "\u2193"}, {kLeft, "\u2190"}, {kRight, "\u2192"},
    {kMinus, "-"}, {kEqual, "="}, {kComma, ","}, {kPeriod, "."}, {kSlash, "/"},
    {kSemicolon, ";"}, {kQuote, "'"}, {kBackquote, "`"},
    {kBracketLeft, "["}, {kBracketRight, "]"}, {kBackslash, "\\"},
};
// Adding or removing a label stops the build until this count is changed too. It checks only the
// number of entries, not that each key appears once.
static_assert(std::size(kKeyLabels) == 69);

// Linux input event codes. KEY_BACKSLASH also serves the ISO key left of Enter, which reports
// the same code, so both come out as the US backslash.
constexpr CodeToUsage kEvdev[] = {
    {1, kEscape}, {2, k1}, {3, k2}, {4, k3}, {5, k4}, {6, k5}, {7, k6}, {8, k7}, {9, k8},
    {10, k9}, {11, k0}, {12, kMinus}, {13, kEqual}, {14, kBackspace}, {15, kTab},
    {16, kQ}, {17, kW}, {18, kE}, {19, kR}, {20, kT}, {21, kY}, {22, kU}, {23, kI}, {24, kO},
    {25, kP}, {26, kBracketLeft}, {27, kBracketRight}, {28, kEnter}, {29, kLeftControl},
    {30, kA}, {31, kS}, {32, kD}, {33, kF}, {34, kG}, {35, kH}, {36, kJ}, {37, kK}, {38, kL},
    {39, kSemicolon}, {40, kQuote}, {41, kBackquote}, {42, kLeftShift}, {43, kBackslash},
    {44, kZ}, {45, kX}, {46, kC}, {47, kV}, {48, kB}, {49, kN}, {50, kM},
    {51, kComma}, {52, kPeriod}, {53, kSlash}, {54, kRightShift}, {55, kPadAsterisk},
    {56, kLeftAlt}, {57, kSpace}, {58, kCapsLock},
    {59, kF1}, {60, kF2}, {61, kF3}, {62, kF4}, {63, kF5}, {64, kF6}, {65, kF7}, {66, kF8},
    {67, kF9}, {68, kF10}, {69, kNumLock}, {70, kScrollLock},
    {71, kPad7}, {72, kPad8}, {73, kPad9}, {74, kPadMinus}, {75, kPad4}, {76, kPad5},
    {77, kPad6}, {78, kPadPlus}, {79, kPad1}, {80, kPad2}, {81, kPad3}, {82, kPad0},
    {83, kPadPeriod}, {85, kLang5}, {86, kNonUsBackslash}, {87, kF11}, {88, kF12},
    {89, kIntl1}, {90, kLang3}, {91, kLang4}, {92, kIntl4}, {93, kIntl2}, {94, kIntl5},
    {95, kIntl6}, {96, kPadEnter}, {97, kRightControl}, {98, kPadSlash}, {99, kPrintScreen},
    {100, kRightAlt}, {102, kHome}, {103, kUp}, {104, kPageUp}, {105, kLeft}, {106, kRight},
    {107, kEnd}, {108, kDown}, {109, kPageDown}, {110, kInsert}, {111, kDelete},
    {113, kMute}, {114, kVolumeDown}, {115, kVolumeUp}, {116, kPower}, {117, kPadEqual},
    {119, kPause}, {121, kPadComma}, {122, kLang1}, {123, kLang2}, {124, kIntl3},
    {125, kLeftMeta}, {126, kRightMeta}, {127, kApplication},
};

// Set-1 scan codes. Windows reports Pause as 0x45 and Num Lock as 0x45 with the extended flag.
constexpr CodeToUsage kWindowsSet1[] = {
    {0x01, kEscape}, {0x02, k1}, {0x03, k2}, {0x04, k3}, {0x05, k4}, {0x06, k5}, {0x07, k6},
    {0x08, k7}, {0x09, k8}, {0x0A, k9}, {0x0B, k0}, {0x0C, kMinus}, {0x0D, kEqual},
    {0x0E, kBackspace}, {0x0F, kTab},
    {0x10, kQ}, {0x11, kW}, {0x12, kE}, {0x13, kR}, {0x14, kT}, {0x15, kY}, {0x16, kU},
    {0x17, kI}, {0x18, kO}, {0x19, kP}, {0x1A, kBracketLeft}, {0x1B, kBracketRight},
    {0x1C, kEnter}, {0x1D, kLeftControl},
    {0x1E, kA}, {0x1F, kS}, {0x20, kD}, {0x21, kF}, {0x22, kG}, {0x23, kH}, {0x24, kJ},
    {0x25, kK}, {0x26, kL}, {0x27, kSemicolon}, {0x28, kQuote}, {0x29, kBackquote},
    {0x2A, kLeftShift}, {0x2B, kBackslash},
    {0x2C, kZ}, {0x2D, kX}, {0x2E, kC}, {0x2F, kV}, {0x30, kB}, {0x31, kN}, {0x32, kM},
    {0x33, kComma}, {0x34, kPeriod}, {0x35, kSlash}, {0x36, kRightShift}, {0x37, kPadAsterisk},
    {0x38, kLeftAlt}, {0x39, kSpace}, {0x3A, kCapsLock},
    {0x3B, kF1}, {0x3C, kF2}, {0x3D, kF3}, {0x3E, kF4}, {0x3F, kF5}, {0x40, kF6},
    {0x41, kF7}, {0x42, kF8}, {0x43, kF9}, {0x44, kF10}, {0x45, kPause}, {0x46, kScrollLock},
    {0x47, kPad7}, {0x48, kPad8}, {0x49, kPad9}, {0x4A, kPadMinus}, {0x4B, kPad4},
    {0x4C, kPad5}, {0x4D, kPad6}, {0x4E, kPadPlus}, {0x4F, kPad1}, {0x50, kPad2},
    {0x51, kPad3}, {0x52, kPad0}, {0x53, kPadPeriod}, {0x54, kPrintScreen},
    {0x56, kNonUsBackslash}, {0x57, kF11}, {0x58, kF12}, {0x59, kPadEqual},
    {0x64, kF13}, {0x65, kF14}, {0x66, kF15}, {0x67, kF16}, {0x68, kF17}, {0x69, kF18},
    {0x6A, kF19}, {0x6B, kF20}, {0x6C, kF21}, {0x6D, kF22}, {0x6E, kF23}, {0x76, kF24},
    {0x70, kIntl2}, {0x73, kIntl1}, {0x79, kIntl4}, {0x7B, kIntl5}, {0x7D, kIntl3},
    {0x7E, kPadComma}, {0xF1, kLang2}, {0xF2, kLang1},
    {0x11C, kPadEnter}, {0x11D, kRightControl}, {0x120, kMute}, {0x12E, kVolumeDown},
    {0x130, kVolumeUp}, {0x135, kPadSlash}, {0x137, kPrintScreen}, {0x138, kRightAlt},
    {0x145, kNumLock}, {0x147, kHome}, {0x148, kUp}, {0x149, kPageUp}, {0x14B, kLeft},
    {0x14D, kRight}, {0x14F, kEnd}, {0x150, kDown}, {0x151, kPageDown}, {0x152, kInsert},
    {0x153, kDelete}, {0x15B, kLeftMeta}, {0x15C, kRightMeta}, {0x15D, kApplication},
    {0x15E, kPower},
};

// Qt keys on a US layout, shifted symbols included, so that a synthetic Shift+1 ("!") still
// names the 1 key.
constexpr CodeToUsage kQtKeys[] = {
    {Qt::Key_Exclam, k1}, {Qt::Key_At, k2}, {Qt::Key_NumberSign, k3}, {Qt::Key_Dollar, k4},
    {Qt::Key_Percent, k5}, {Qt::Key_AsciiCircum, k6}, {Qt::Key_Ampersand, k7},
    {Qt::Key_Asterisk, k8}, {Qt::Key_ParenLeft, k9}, {Qt::Key_ParenRight, k0},
    {Qt::Key_Return, kEnter}, {Qt::Key_Enter, kEnter}, {Qt::Key_Escape, kEscape},
    {Qt::Key_Backspace, kBackspace}, {Qt::Key_Tab, kTab}, {Qt::Key_Backtab, kTab},
    {Qt::Key_Space, kSpace}, {Qt::Key_Minus, kMinus}, {Qt::Key_Underscore, kMinus},
    {Qt::Key_Equal, kEqual}, {Qt::Key_Plus, kEqual},
    {Qt::Key_BracketLeft, kBracketLeft}, {Qt::Key_BraceLeft, kBracketLeft},
    {Qt::Key_BracketRight, kBracketRight}, {Qt::Key_BraceRight, kBracketRight},
    {Qt::Key_Backslash, kBackslash}, {Qt::Key_Bar, kBackslash},
    {Qt::Key_Semicolon, kSemicolon}, {Qt::Key_Colon, kSemicolon},
    {Qt::Key_Apostrophe, kQuote}, {Qt::Key_QuoteDbl, kQuote},
    {Qt::Key_QuoteLeft, kBackquote}, {Qt::Key_AsciiTilde, kBackquote},
    {Qt::Key_Comma, kComma}, {Qt::Key_Less, kComma}, {Qt::Key_Period, kPeriod},
    {Qt::Key_Greater, kPeriod}, {Qt::Key_Slash, kSlash}, {Qt::Key_Question, kSlash},
    {Qt::Key_CapsLock, kCapsLock},
    {Qt::Key_F1, kF1}, {Qt::Key_F2, kF2}, {Qt::Key_F3, kF3}, {Qt::Key_F4, kF4},
    {Qt::Key_F5, kF5}, {Qt::Key_F6, kF6}, {Qt::Key_F7, kF7}, {Qt::Key_F8, kF8},
    {Qt::Key_F9, kF9}, {Qt::Key_F10, kF10}, {Qt::Key_F11, kF11}, {Qt::Key_F12, kF12},
    {Qt::Key_F13, kF13}, {Qt::Key_F14, kF14}, {Qt::Key_F15, kF15}, {Qt::Key_F16, kF16},
    {Qt::Key_F17, kF17}, {Qt::Key_F18, kF18}, {Qt::Key_F19, kF19}, {Qt::Key_F20, kF20},
    {Qt::Key_F21, kF21}, {Qt::Key_F22, kF22}, {Qt::Key_F23, kF23}, {Qt::Key_F24, kF24},
    {Qt::Key_Print, kPrintScreen}, {Qt::Key_ScrollLock, kScrollLock}, {Qt::Key_Pause, kPause},
    {Qt::Key_Insert, kInsert}, {Qt::Key_Home, kHome}, {Qt::Key_PageUp, kPageUp},
    {Qt::Key_Delete, kDelete}, {Qt::Key_End, kEnd}, {Qt::Key_PageDown, kPageDown},
    {Qt::Key_Right, kRight}, {Qt::Key_Left, kLeft}, {Qt::Key_Down, kDown}, {Qt::Key_Up, kUp},
    {Qt::Key_NumLock, kNumLock}, {Qt::Key_Menu, kApplication},
    {Qt::Key_Control, kLeftControl}, {Qt::Key_Shift, kLeftShift}, {Qt::Key_Alt, kLeftAlt},
    {Qt::Key_Meta, kLeftMeta}, {Qt::Key_Super_L, kLeftMeta}, {Qt::Key_Super_R, kRightMeta},
    {Qt::Key_AltGr, kRightAlt}, {Qt::Key_VolumeMute, kMute}, {Qt::Key_VolumeUp, kVolumeUp},
    {Qt::Key_VolumeDown, kVolumeDown}, {Qt::Key_Henkan, kIntl4},
    {Qt::Key_Muhenkan, kIntl5}, {Qt::Key_Hangul, kLang1}, {Qt::Key_Hangul_Hanja, kLang2},
    {Qt::Key_PowerOff, kPower}, {Qt::Key_Hiragana_Katakana, kIntl2},
};

// With the keypad modifier: the number block, whose keys type navigation keys when Num Lock is off.
constexpr CodeToUsage kQtKeypadKeys[] = {
    {Qt::Key_0, kPad0}, {Qt::Key_1, kPad1}, {Qt::Key_2, kPad2}, {Qt::Key_3, kPad3},
    {Qt::Key_4, kPad4}, {Qt::Key_5, kPad5}, {Qt::Key_6, kPad6}, {Qt::Key_7, kPad7},
    {Qt::Key_8, kPad8}, {Qt::Key_9, kPad9}, {Qt::Key_Slash, kPadSlash},
    {Qt::Key_Asterisk, kPadAsterisk}, {Qt::Key_Minus, kPadMinus}, {Qt::Key_Plus, kPadPlus},
    {Qt::Key_Enter, kPadEnter}, {Qt::Key_Period, kPadPeriod}, {Qt::Key_Equal, kPadEqual},
    {Qt::Key_Comma, kPadComma}, {Qt::Key_Insert, kPad0}, {Qt::Key_End, kPad1},
    {Qt::Key_Down, kPad2}, {Qt::Key_PageDown, kPad3}, {Qt::Key_Left, kPad4},
    {Qt::Key_Clear, kPad5}, {Qt::Key_Right, kPad6}, {Qt::Key_Home, kPad7},
    {Qt::Key_Up, kPad8}, {Qt::Key_PageUp, kPad9}, {Qt::Key_Delete, kPadPeriod},
};

}  // namespace

// Compares full ids, so a bare usage such as 0x04, or the 0 that physicalKeyOf returns for an
// unknown key, finds no label. The returned view points into a string literal and stays valid for
// the whole run.
std::optional<std::string_view> keyLabelFor(std::int64_t keyId) {
  for (const auto& [usage, label] : kKeyLabels) {
    if (keyIdOfUsage(usage) == keyId) return label;
  }
  return std::nullopt;
}

// Expects the offset of 8 to be removed already: X11 keycode 38 must arrive as 30 to be found as
// the A key.
std::optional<std::int64_t> keyIdFromEvdevCode(std::uint32_t code) { return lookUp(kEvdev, code); }

// The 0x100 flag must be kept in the code, since it separates keys that share the lower byte: 0x1C
// is the main Enter and 0x11C the one on the number block, 0x47 is keypad 7 and 0x147 is Home.
std::optional<std::int64_t> keyIdFromWindowsScanCode(std::uint32_t code) {
  return lookUp(kWindowsSet1, code);
}

// Goes from the most specific table to the most general one. The keypad table must come first
// because the same Qt key can mean two keys: Key_Asterisk is the keypad's own key with the
// modifier, but Shift+8 without it, and Key_End is keypad 1 or the End key.
std::optional<std::int64_t> keyIdFromQtKey(int qtKey, bool keypad) {
  const auto code = static_cast<std::uint32_t>(qtKey);
  if (keypad) {
    // A miss is not final: a key that carries the keypad modifier but is not in that table, such
    // as Key_NumLock, is still looked up below.
    if (auto id = lookUp(kQtKeypadKeys, code)) return id;
  }
  // Qt's letter and digit keys have their ASCII values, so the cast to char keeps the character.
  // Key_C is 0x43, which becomes 'C', usage 0x04 + 2 and id 458758. kQtKeys has no letters or
  // digits, so without these two lines they would find nothing.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return keyIdOfCharacter(static_cast<char>(qtKey));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return keyIdOfCharacter(static_cast<char>(qtKey));
  // A Qt key such as Key_Control does not tell left from right, so the table settles on the left
  // one. Characters that no US key types, such as accented letters, return none.
  return lookUp(kQtKeys, code);
}

// The native code goes first because it names the position of the key whatever the layout. On a
// French layout the key at the US Q position types A: the native code gives the Q position, while
// the Qt key would give that of A.
std::int64_t physicalKeyOf(std::uint32_t nativeScanCode, int qtKey, bool keypad) {
  // Stays empty both when the event has no native code and when the table does not know it, so
  // both cases share the fallback. On the evdev side codes up to 8 are left out, as the unsigned
  // subtraction would otherwise wrap to a huge number.
  std::optional<std::int64_t> native;
#ifdef _WIN32
  if (nativeScanCode != 0) native = keyIdFromWindowsScanCode(nativeScanCode);
#else
  // X11 and Wayland keycodes are the evdev codes shifted by 8.
  if (nativeScanCode > 8) native = keyIdFromEvdevCode(nativeScanCode - 8);
#endif
  if (native) return *native;
  // Zero can stand for no key because every id from the tables lies above 458752.
  return keyIdFromQtKey(qtKey, keypad).value_or(0);
}

}  // namespace velmora

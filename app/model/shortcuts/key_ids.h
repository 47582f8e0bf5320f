#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Physical keys are USB HID usages of the keyboard page: the page number 7 sits above the lower
// 16 bits, so the A key (usage 0x04) is 458756. The platforms report other codes; the tables below
// turn them into these ids.
inline constexpr std::int64_t kKeyboardPage = std::int64_t{7} << 16;

constexpr std::int64_t keyIdOfUsage(int usage) { return kKeyboardPage + usage; }

// The key of a letter 'A' to 'Z' or a digit '0' to '9' at its US position.
constexpr std::int64_t keyIdOfCharacter(char c) {
  if (c >= 'A' && c <= 'Z') return keyIdOfUsage(0x04 + (c - 'A'));
  if (c >= 'a' && c <= 'z') return keyIdOfUsage(0x04 + (c - 'a'));
  if (c == '0') return keyIdOfUsage(0x27);
  if (c >= '1' && c <= '9') return keyIdOfUsage(0x1E + (c - '1'));
  return 0;
}

// The display label of a physical key, for the 69 keys that have one.
std::optional<std::string_view> keyLabelFor(std::int64_t keyId);

// Linux: evdev codes (an X11 or Wayland keycode minus 8).
std::optional<std::int64_t> keyIdFromEvdevCode(std::uint32_t code);
// Windows: set-1 scan codes as the key messages carry them, with 0x100 marking the E0 prefix.
std::optional<std::int64_t> keyIdFromWindowsScanCode(std::uint32_t code);
// For events without a native scan code: the key that types this Qt key on a US layout.
// `keypad` is the keypad modifier of the event, which tells the number block apart.
std::optional<std::int64_t> keyIdFromQtKey(int qtKey, bool keypad);

// The physical key of an event: the platform's native code when there is one and it is known,
// else the Qt key; 0 when neither names a key.
std::int64_t physicalKeyOf(std::uint32_t nativeScanCode, int qtKey, bool keypad);

}  // namespace velmora

/*
 * Converts between bytes and Base64 text through a 24-bit group: encoding cuts three bytes into
 * four 6-bit indexes, decoding shifts four sextets back together. kAlphabet and sextetOf describe
 * the same order from both sides, so they must change together.
 */
#include "app/data/password/base64.h"

#include <stdexcept>

namespace velmora {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

[[noreturn]] void notBase64() { throw std::invalid_argument("The text is not valid Base64."); }

}  // namespace

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 16 bytes need (16 + 2) / 3 * 4 = 24 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Bytes past the end count as zero bits: the single byte 0x4D gives the group 0x4D0000 and the
    // text "TQ==".
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::vector<std::uint8_t> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) notBase64();
  // Counting stops at two, so a third "=" reaches sextetOf and is refused. Empty text skips both
  // loops and gives no bytes.
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const int sextet = sextetOf(text[i]);
    if (sextet < 0) notBase64();
    group = (group << 6) | static_cast<std::uint32_t>(sextet);
    if (i % 4 == 3) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 16));
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      bytes.push_back(static_cast<std::uint8_t>(group));
      group = 0;
    }
  }
  // A padded last group holds 18 bits (two bytes) or 12 bits (one byte).
  if (padding == 1) {
    // The lowest two of the 18 bits are filler: "TWE=" yields 0x4D and 0x61.
    bytes.push_back(static_cast<std::uint8_t>(group >> 10));
    bytes.push_back(static_cast<std::uint8_t>(group >> 2));
  } else if (padding == 2) {
    bytes.push_back(static_cast<std::uint8_t>(group >> 4));
  }
  return bytes;
}

}  // namespace velmora

/*
 * Trims and lower-cases UTF-8 text one code point at a time. Both public functions walk the bytes
 * with decodeUtf8, which returns 0 at a malformed spot; the walk then keeps that single byte as it
 * is and tries again at the next one, so it still moves forward. Lower-casing sends each decoded
 * code point through the platform's case table and encodes the result again with appendUtf8.
 */
#include "app/platform/unicode_text.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace velmora {
namespace {

// The length of the UTF-8 sequence at text[at] with its code point, or 0 when the bytes there
// form no valid sequence (overlong forms and surrogates included).
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& codePoint) {
  // Read as unsigned: where char is signed, a byte such as 0xC3 would be negative and pass the
  // ASCII test below.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // Has to come before the loop, which would otherwise read past the end of a sequence that the
  // text cuts short.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  // The minimum catches overlong forms: the bytes C0 AF decode to 0x2F, below the 0x80 that a
  // two-byte sequence must reach.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

char32_t lowerCodePoint(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
#ifdef _WIN32
  if (c > 0xFFFF) return c;  // the system's lower-casing works on single UTF-16 units here
  wchar_t unit = static_cast<wchar_t>(c);
  ::CharLowerBuffW(&unit, 1);
  return static_cast<char32_t>(unit);
#else
  // The C.UTF-8 locale carries the Unicode case table whatever locale the user runs under.
  static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  // Without the locale, letters outside ASCII keep their case.
  if (unicode == locale_t{}) return c;
  return static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), unicode));
#endif
}

}  // namespace

std::string trimWhiteSpace(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool inText = false;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(text, at, c);
    const std::size_t step = length == 0 ? 1 : length;
    // A malformed byte counts as text, so it is never trimmed away.
    if (length == 0 || !isWhiteSpace(c)) {
      if (!inText) begin = at;
      inText = true;
      // Moves on with each non-blank, so inner spaces stay: " a b " gives begin 1 and end 4. Text
      // of nothing but white space leaves both at 0 and the result empty.
      end = at + step;
    }
    at += step;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string toLowerCase(std::string_view text) {
  std::string lower;
  lower.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(text, at, c);
    if (length == 0) {
      lower += text[at++];
      continue;
    }
    appendUtf8(lower, lowerCodePoint(c));
    at += length;
  }
  return lower;
}

}  // namespace velmora

#include "app/data/store/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace velmora::store {
namespace {

// Length of the sequence that starts with lead byte b, 0 when b cannot lead one.
int sequenceLength(std::uint8_t b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

std::uint32_t decodeAt(std::string_view text, std::size_t i) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data()) + i;
  const int len = sequenceLength(p[0]);
  if (len == 0 || i + len > text.size()) return p[0];  // not valid UTF-8: order by the byte
  switch (len) {
    case 1: return p[0];
    case 2: return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    case 3: return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    default: return (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
  }
}

// The first UTF-16 code unit of a code point.
std::uint32_t firstUnit(std::uint32_t cp) {
  return cp < 0x10000 ? cp : 0xD800 + ((cp - 0x10000) >> 10);
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // ASCII runs are the common case: test eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    const std::uint8_t b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    const int len = sequenceLength(b);
    if (len == 0 || i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
    }
    const std::uint8_t second = p[i + 1];
    if (b == 0xE0 && second < 0xA0) return false;  // overlong
    if (b == 0xED && second > 0x9F) return false;  // surrogate
    if (b == 0xF0 && second < 0x90) return false;  // overlong
    if (b == 0xF4 && second > 0x8F) return false;  // above U+10FFFF
    i += len;
  }
  return true;
}

int compareUtf16(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < common && a[i] == b[i]) ++i;
  if (i == common) return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
  // Back up to the start of the character that holds the first difference; the bytes
  // before it are equal, so both characters start at the same place.
  while (i > 0 && (static_cast<std::uint8_t>(a[i]) & 0xC0) == 0x80) --i;
  const std::uint32_t ca = decodeAt(a, i);
  const std::uint32_t cb = decodeAt(b, i);
  const std::uint32_t ua = firstUnit(ca);
  const std::uint32_t ub = firstUnit(cb);
  if (ua != ub) return ua < ub ? -1 : 1;
  return ca < cb ? -1 : 1;  // both in one surrogate block: low units follow code point order
}

}  // namespace velmora::store

#include "app/data/store/crc32.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELMORA_CRC_FOLDING 1
#endif

namespace velmora::store {
namespace {

// kCrcTables[0] is the byte-at-a-time table; kCrcTables[k][n] is the CRC of byte n followed
// by k zero bytes, which lets eight bytes be folded in with eight independent lookups.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables makeCrcTables() {
  CrcTables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      const std::uint32_t previous = tables[k - 1][n];
      tables[k][n] = tables[0][previous & 0xFF] ^ (previous >> 8);
    }
  }
  return tables;
}

constexpr CrcTables kCrcTables = makeCrcTables();

// Four bytes as a little-endian word, whatever the host's byte order.
std::uint32_t littleEndianWord(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Goes on from a running (not yet inverted) CRC state.
std::uint32_t updateByTables(std::uint32_t crc, const std::uint8_t* at, std::size_t left) {
  for (; left >= 8; left -= 8, at += 8) {
    const std::uint32_t low = littleEndianWord(at) ^ crc;
    const std::uint32_t high = littleEndianWord(at + 4);
    crc = kCrcTables[7][low & 0xFF] ^ kCrcTables[6][(low >> 8) & 0xFF] ^ kCrcTables[5][(low >> 16) & 0xFF] ^
          kCrcTables[4][low >> 24] ^ kCrcTables[3][high & 0xFF] ^ kCrcTables[2][(high >> 8) & 0xFF] ^
          kCrcTables[1][(high >> 16) & 0xFF] ^ kCrcTables[0][high >> 24];
  }
  for (; left > 0; --left, ++at) crc = kCrcTables[0][(crc ^ *at) & 0xFF] ^ (crc >> 8);
  return crc;
}

#ifdef VELMORA_CRC_FOLDING

#define VELMORA_CRC_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

VELMORA_CRC_FOLDING_TARGET inline __m128i loadLane(const std::uint8_t* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// lane * (its constants) + next: the lane moved on by 128 (or 512) bits, with the next data added.
VELMORA_CRC_FOLDING_TARGET inline __m128i foldLane(__m128i lane, __m128i constants, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Folding with carry-less multiplication: four 128-bit lanes take in 64 bytes per round, are
// folded into one, then reduced to 32 bits by Barrett reduction. The constants are powers of
// x modulo the (bit-reflected) polynomial: x^(4*128+32) and x^(4*128-32) for the four-lane
// step, x^(128+32) and x^(128-32) for one lane, x^64 for the last 64 bits, and the polynomial
// with its Barrett quotient. Takes a running CRC state and a length of at least 64 that is a
// multiple of 16.
VELMORA_CRC_FOLDING_TARGET std::uint32_t updateByFolding(std::uint32_t crc, const std::uint8_t* at, std::size_t length) {
  const __m128i fourLanes = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i oneLane = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i lastBits = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i polynomial = _mm_set_epi64x(0x01f7011641, 0x01db710641);

  __m128i x1 = _mm_xor_si128(loadLane(at), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = loadLane(at + 16);
  __m128i x3 = loadLane(at + 32);
  __m128i x4 = loadLane(at + 48);
  at += 64;
  length -= 64;
  for (; length >= 64; length -= 64, at += 64) {
    x1 = foldLane(x1, fourLanes, loadLane(at));
    x2 = foldLane(x2, fourLanes, loadLane(at + 16));
    x3 = foldLane(x3, fourLanes, loadLane(at + 32));
    x4 = foldLane(x4, fourLanes, loadLane(at + 48));
  }
  x1 = foldLane(x1, oneLane, x2);
  x1 = foldLane(x1, oneLane, x3);
  x1 = foldLane(x1, oneLane, x4);
  for (; length >= 16; length -= 16, at += 16) x1 = foldLane(x1, oneLane, loadLane(at));

  // 128 bits to 64, then to 32 + 32, then Barrett reduction to the 32-bit remainder.
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, oneLane, 0x10));
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), lastBits, 0x00), _mm_srli_si128(x1, 4));
  __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), polynomial, 0x10);
  quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), polynomial, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, quotient), 1));
}

bool canFold() {
  static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return supported;
}

#endif

}  // namespace

std::uint32_t crc32ByTables(std::span<const std::uint8_t> bytes) {
  return updateByTables(0xFFFFFFFFu, bytes.data(), bytes.size()) ^ 0xFFFFFFFFu;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
#ifdef VELMORA_CRC_FOLDING
  if (left >= 64 && canFold()) {
    const std::size_t folded = left & ~std::size_t{15};
    crc = updateByFolding(crc, at, folded);
    at += folded;
    left -= folded;
  }
#endif
  return updateByTables(crc, at, left) ^ 0xFFFFFFFFu;
}

}  // namespace velmora::store

/*
 * Formats sixteen bytes from the system's random source as a UUID text. newUuidV4 fills the array
 * first and uuidV4FromBytes then overwrites the six fixed bits, so 122 random bits remain.
 */
#include "app/core/uuid_generator.h"

#include <cerrno>
#include <cstddef>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <sys/random.h>
#endif

namespace velmora {

namespace {

void fillSecureRandom(std::uint8_t* data, std::size_t size) {
#ifdef _WIN32
  const NTSTATUS status =
      BCryptGenRandom(nullptr, data, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) {
    throw std::system_error(static_cast<int>(status), std::system_category(), "BCryptGenRandom");
  }
#else
  std::size_t filled = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
  // continues from what is already filled.
  while (filled < size) {
    const ssize_t got = ::getrandom(data + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
#endif
}

}  // namespace

std::string uuidV4FromBytes(std::array<std::uint8_t, 16> bytes) {
  // The low four bits stay random: 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens precede bytes 4, 6, 8 and 10, giving 32 digits plus 4 hyphens.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

std::string UuidGenerator::newUuidV4() const {
  std::array<std::uint8_t, 16> bytes{};
  fillSecureRandom(bytes.data(), bytes.size());
  return uuidV4FromBytes(bytes);
}

const UuidGenerator& sharedUuidGenerator() {
  static const UuidGenerator generator;
  return generator;
}

}  // namespace velmora

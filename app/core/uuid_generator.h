#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmora {

// Random version-4 UUID texts for record ids, lower-case hex in the form 8-4-4-4-12, drawn
// from the operating system's secure random source. Repositories keep the one shared
// instance (sharedUuidGenerator).
class UuidGenerator {
 public:
  // Throws std::system_error when the random source fails.
  std::string newUuidV4() const;
};

const UuidGenerator& sharedUuidGenerator();

// The UUID text of 16 random bytes, with the version (4) and variant (10xx) bits set.
std::string uuidV4FromBytes(std::array<std::uint8_t, 16> bytes);

}  // namespace velmora

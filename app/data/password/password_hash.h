#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Every stored hash and every check uses this count; accounts.json records it but it is never
// read back.
inline constexpr std::uint32_t kPasswordHashIterations = 150'000;
inline constexpr std::size_t kPasswordSaltBytes = 16;
inline constexpr std::size_t kPasswordHashBytes = 32;

// PBKDF2 with HMAC-SHA-256 as its pseudo-random function: `length` bytes derived from the key
// (the HMAC key, taken as bytes) and the salt in `iterations` rounds (at least 1).
std::vector<std::uint8_t> pbkdf2HmacSha256(std::string_view key, std::span<const std::uint8_t> salt,
                                           std::uint32_t iterations, std::size_t length);

// The "hash" text of an account: the Base64 text of the 32 bytes that PBKDF2 derives from the
// password's UTF-8 bytes and the Base64-decoded salt in kPasswordHashIterations rounds.
// Throws std::invalid_argument for a salt that is not Base64. Takes a noticeable time on purpose.
std::string hashPassword(std::string_view password, std::string_view salt);

// A fresh "salt" text: the Base64 text of 16 bytes from the secure random source.
std::string newPasswordSalt();

}  // namespace velmora

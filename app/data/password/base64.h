#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The standard Base64 alphabet with "=" padding, as the salt and hash texts of accounts.json use.
std::string encodeBase64(std::span<const std::uint8_t> bytes);

// Accepts only what encodeBase64 writes: the standard alphabet, a length that is a multiple of
// four and at most two "=" at the end. Anything else throws std::invalid_argument.
std::vector<std::uint8_t> decodeBase64(std::string_view text);

}  // namespace velmora

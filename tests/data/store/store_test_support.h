/*
 * Turns hex text into bytes and runs single values through a ByteWriter or ByteReader over the
 * caller's registry, so that store tests can compare encodings with literal byte sequences.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/store/byte_reader.h"
#include "app/data/store/byte_writer.h"
#include "app/data/store/type_registry.h"

namespace velmora::store::testing {

// "0B 00 01" -> {0x0B, 0x00, 0x01}
inline std::vector<std::uint8_t> hexBytes(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  // The condition asks for a full pair of characters, so a lone last digit is left out: "0B 0"
  // gives just 0x0B.
  for (std::size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return bytes;
}

inline std::vector<std::uint8_t> encodeValue(const TypeRegistry& registry, const Value& value) {
  ByteWriter writer(registry);
  writer.writeValue(value);
  const auto bytes = writer.toBytes();
  return {bytes.begin(), bytes.end()};
}

inline Value decodeValue(const TypeRegistry& registry, const std::vector<std::uint8_t>& bytes) {
  ByteReader reader(bytes, registry);
  return reader.readValue();
}

}  // namespace velmora::store::testing

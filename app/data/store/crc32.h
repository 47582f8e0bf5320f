#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora::store {

// CRC-32 of Ethernet, gzip and PNG: reflected polynomial 0xEDB88320, initial value and
// final XOR 0xFFFFFFFF; eight bytes per step through eight tables.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace velmora::store

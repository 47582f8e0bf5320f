#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora::store {

// CRC-32 of Ethernet, gzip and PNG: reflected polynomial 0xEDB88320, initial value and
// final XOR 0xFFFFFFFF. Inputs of 64 bytes and more are folded 64 bytes at a time with
// carry-less multiplication where the processor has it; the rest goes through the tables.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The same CRC through eight tables only, eight bytes per step: what runs everywhere.
std::uint32_t crc32ByTables(std::span<const std::uint8_t> bytes);

}  // namespace velmora::store

#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velmora::store {

// Writes all bytes at offset in one call (retried on EINTR); anything short of that is a
// failure, with errno set (ENOSPC for a short write).
bool writeAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset);

// Raises std::system_error from errno: "<what> <path>".
[[noreturn]] void failWith(const std::string& what, const std::string& path);

// Flushes a folder's entries (a file created or renamed in it) to disk; false on failure.
bool flushFolder(const std::string& folder);

}  // namespace velmora::store

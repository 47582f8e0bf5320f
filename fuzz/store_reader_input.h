#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::store {

// Feeds untrusted bytes to the box file reader the way loading does (frame after frame until
// none), and then to readValue as one bare value. The reader's own errors are expected and
// swallowed; anything else (a crash, another exception type) is a fault.
void readUntrustedBytes(const std::uint8_t* data, std::size_t size);

}  // namespace velmora::store

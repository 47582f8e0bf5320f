#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// Feeds untrusted bytes to everything that reads an answer of the sync server, the way the
// answer reaches it: the bounded reader, then the answer as a change batch with each record
// through its kind's reader, and as a list of spaces with each space's members. The readers'
// own errors are expected; anything else (a crash, a stack overflow, another exception type)
// is a fault.
void readUntrustedServerAnswer(const std::uint8_t* data, std::size_t size);

}  // namespace velmora

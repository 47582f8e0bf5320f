#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// Feeds untrusted bytes to the change batch reader the way an answer of the sync server
// reaches it: through the bounded reader, whose refusals are dropped as the client refuses
// them first, and the
// reader's own ChangeBatchError is expected. Anything else (a crash, another exception type)
// is a fault.
void readUntrustedChangeBatch(const std::uint8_t* data, std::size_t size);

}  // namespace velmora

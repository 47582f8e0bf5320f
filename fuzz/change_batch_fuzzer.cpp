/*
 * Runs the change batch reader on each libFuzzer input; 0 reports the input as processed.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/change_batch_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::readUntrustedChangeBatch(data, size);
  return 0;
}

/*
 * Runs the store's byte reader on each libFuzzer input; 0 reports the input as processed.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/store_reader_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::store::readUntrustedBytes(data, size);
  return 0;
}

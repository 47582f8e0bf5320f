/*
 * Runs the server answer readers on each libFuzzer input; 0 reports the input as processed.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/server_answer_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::readUntrustedServerAnswer(data, size);
  return 0;
}

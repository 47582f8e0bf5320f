/*
 * Reads the same bytes twice, first as a row of frames and then as one bare value. Each pass has
 * its own reader and its own try, so an error in the frames neither moves the start of the second
 * pass nor skips it.
 */
#include "fuzz/store_reader_input.h"

#include <span>
#include <stdexcept>

#include "app/data/store/byte_reader.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/type_registry.h"

namespace velmora::store {

void readUntrustedBytes(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and shared by all later ones, which keeps the single run short.
  static const TypeRegistry registry;
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    ByteReader reader(bytes, registry);
    // The position is compared first, so readFrame is not called at the end of the bytes; empty
    // input skips the loop.
    while (reader.position() < reader.size() && reader.readFrame(reader.position())) {
    }
  } catch (const CaskError&) {
  } catch (const ByteRangeError&) {
  } catch (const FormatError&) {
  } catch (const std::out_of_range&) {  // a date-time beyond the representable range
  }
  try {
    ByteReader reader(bytes, registry);
    reader.readValue();
  } catch (const CaskError&) {
  } catch (const ByteRangeError&) {
  } catch (const FormatError&) {
  } catch (const std::out_of_range&) {
  }
}

}  // namespace velmora::store

/*
 * Turns a frame into one line of text, with a length of 0 shown as null.
 */
#include "app/data/store/frame.h"

namespace velmora::store {

std::string Frame::toString() const {
  const std::string lengthText = length ? std::to_string(length) : "null";
  // Returns before *value is read, since a deletion has none.
  if (deleted()) return "Frame.deleted(key: " + store::toString(key) + ", length: " + lengthText + ")";
  return "Frame(key: " + store::toString(key) + ", value: " + store::toString(*value) +
         ", length: " + lengthText + ", offset: " + std::to_string(offset) + ")";
}

}  // namespace velmora::store

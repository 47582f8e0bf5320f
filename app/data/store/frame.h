#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/data/store/key.h"
#include "app/data/store/value.h"

namespace velmora::store {

// One entry of a box file, in memory. On disk:
//   u32 length L | key | typed value (absent in a deletion) | u32 CRC-32 of the first L-4 bytes
// A deletion frame has an empty value region; a key stored with null holds the type byte 0.
struct Frame {
  Key key;
  std::optional<Value> value;  // none: a deletion frame
  std::uint32_t length = 0;    // 0 until the frame is written or read
  std::int64_t offset = -1;    // the frame's position in its box file; -1 until written

  static Frame put(Key key, Value value) { return {std::move(key), std::move(value)}; }
  static Frame deletion(Key key) { return {std::move(key), std::nullopt}; }

  bool deleted() const { return !value.has_value(); }

  // "Frame(key: k, value: v, length: L, offset: o)", "Frame.deleted(key: k, length: L)".
  std::string toString() const;
};

// A frame on its way into a box: it borrows its key and its value (null for a deletion)
// from the caller of the write, which lasts as long as the write.
struct FrameToWrite {
  KeyView key;
  Value* value = nullptr;
  std::uint32_t length = 0;  // set when the frame is encoded
};

}  // namespace velmora::store

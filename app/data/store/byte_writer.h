#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "app/data/store/key.h"
#include "app/data/store/value.h"

namespace velmora::store {

class AdapterTable;
class CaskList;
struct Frame;

// A growable little-endian byte buffer: what one box write hands to the file in one piece.
// Invariant: bytes [0, position) are written; capacity only grows, by powers of two, to at
// least twice what a write needs, so appends are amortised.
class ByteWriter {
 public:
  explicit ByteWriter(const AdapterTable& registry, std::size_t initialCapacity = 4096);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void writeByte(std::uint8_t byte);
  void writeUint32(std::uint32_t n);
  void writeInt(std::int64_t integer);  // as float64
  void writeDouble(double real);
  void writeBool(bool flag);
  // UTF-8 text, with or without a u32 byte count in front. Refuses malformed UTF-8, which
  // would make a frame that can never be read back.
  void writeString(std::string_view text, bool withCount = true);

  // Payloads of the type bytes 5 to 12, without the type byte.
  void writeByteList(std::span<const std::uint8_t> bytes);
  void writeIntList(std::span<const std::int64_t> integers);
  void writeDoubleList(std::span<const double> reals);
  void writeBoolList(const BoolList& flags);
  void writeStringList(const TextList& texts);
  void writeList(const ValueList& values);
  void writeMap(const ValueMap& map);
  void writeCaskList(CaskList& list);

  // Refuses keys that the format cannot hold (checkKey).
  void writeKey(KeyView key);
  // A type byte and its payload; records through their registered adapter.
  void writeValue(const Value& value);
  // One whole frame: length, key, value (none for a deletion), CRC. Returns its length.
  std::uint32_t writeFrame(const Frame& frame);
  std::uint32_t writeFrame(KeyView key, const Value* value);

  std::span<const std::uint8_t> toBytes() const { return {buffer_.get(), position_}; }
  // Starts over at position 0, so one writer serves write after write; a buffer grown past
  // 1 MiB is given back.
  void reset();
  std::size_t position() const { return position_; }

 private:
  void ensure(std::size_t more);
  void put(const void* bytes, std::size_t count);
  void writeCount(std::size_t count);

  const AdapterTable& registry_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_;
  std::size_t position_ = 0;
  int depth_ = 0;  // nesting of writeValue, bounded like the reader's
};

// Deeper nesting is refused on both sides: a reader must not recurse without bound.
inline constexpr int kMaxValueDepth = 64;

}  // namespace velmora::store

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/data/store/frame.h"
#include "app/data/store/key.h"
#include "app/data/store/value.h"

namespace velmora::store {

class AdapterTable;

// Reads the format from one byte array. Invariant: position <= limit <= size. A read that
// would pass the limit throws ByteRangeError, a count that the bytes left cannot hold throws
// it before anything is allocated, and values nest at most kMaxValueDepth deep, so no input
// makes the reader crash or allocate more than the input could hold.
class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> bytes, const AdapterTable& registry);

  std::uint8_t readByte();
  std::uint32_t readUint32();
  std::int64_t readInt();  // float64 truncated toward zero
  double readDouble();
  bool readBool();  // any non-zero byte is true
  // Strict UTF-8; without a count, a u32 byte count comes first.
  std::string readString();
  std::string readString(std::uint32_t byteCount);

  // Payloads of the type bytes 5 to 12.
  Bytes readByteList();
  IntegerList readIntList();
  RealList readDoubleList();
  BoolList readBoolList();
  TextList readStringList();
  ValueList readList();
  ValueMap readMap();
  CaskListPtr readCaskList();

  // Throws CaskError "Unsupported key type. Frame might be corrupted." for a bad first byte.
  Key readKey();
  // Unknown type bytes throw CaskError "Cannot read, unknown typeId: <byte>. ..."
  Value readValue();
  // The frame at offset, or none when no whole frame with a matching CRC starts there.
  // Damage inside a frame whose CRC matches is raised, not answered with none.
  std::optional<Frame> readFrame(std::size_t offset);

  std::size_t position() const { return position_; }
  std::size_t limit() const { return limit_; }
  std::size_t size() const { return bytes_.size(); }
  std::size_t remaining() const { return limit_ - position_; }
  const AdapterTable& registry() const { return registry_; }

 private:
  const std::uint8_t* take(std::size_t count);
  std::size_t readCount(std::size_t minBytesEach);

  std::span<const std::uint8_t> bytes_;
  const AdapterTable& registry_;
  std::size_t position_ = 0;
  std::size_t limit_;
  int depth_ = 0;
};

}  // namespace velmora::store

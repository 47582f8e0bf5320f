/*
 * Decodes keys, values and whole frames from a byte view that it does not own; the bytes and the
 * registry must outlive the reader. The primitive reads go through take, which checks limit_ and
 * advances position_. readFrame checks the length and the CRC first, then narrows limit_ to the
 * key and value and calls readKey and readValue. readValue picks a decoder by the type byte, and
 * lists and maps come back to it for their elements while depth_ counts the levels.
 */
#include "app/data/store/byte_reader.h"

#include <cmath>
#include <cstring>

#include "app/data/store/byte_writer.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/cask_list.h"
#include "app/data/store/crc32.h"
#include "app/data/store/adapter_table.h"
#include "app/data/store/utf8.h"

namespace velmora::store {

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, const AdapterTable& registry)
    : bytes_(bytes), registry_(registry), limit_(bytes.size()) {}

// Since position_ does not pass limit_, the subtraction cannot wrap, whereas position_ + count
// could for a huge count. A refused take leaves position_ where it was. The result points into
// bytes_, so callers copy what they keep.
const std::uint8_t* ByteReader::take(std::size_t count) {
  if (count > limit_ - position_) throw ByteRangeError();
  const std::uint8_t* at = bytes_.data() + position_;
  position_ += count;
  return at;
}

// A u32 count of elements that take at least minBytesEach bytes each.
std::size_t ByteReader::readCount(std::size_t minBytesEach) {
  // For a text list, a count of 1000 needs at least 4000 bytes left, 4 for the byte count of each
  // text. Callers size their containers by the result, so the test has to come first.
  const std::size_t count = readUint32();
  if (count * minBytesEach > remaining()) throw ByteRangeError();
  return count;
}

std::uint8_t ByteReader::readByte() { return *take(1); }

std::uint32_t ByteReader::readUint32() {
  std::uint32_t n;
  // Copied with memcpy because the position need not be aligned for a u32. The bytes are taken in
  // host order, which the static_assert in byte_writer.cpp ties to the format.
  std::memcpy(&n, take(4), 4);
  return n;
}

double ByteReader::readDouble() {
  double real;
  std::memcpy(&real, take(8), 8);
  return real;
}

std::int64_t ByteReader::readInt() {
  const double real = readDouble();
  // -2^63 fits, 2^63 does not; NaN fails both comparisons.
  if (!(real >= -9223372036854775808.0 && real < 9223372036854775808.0)) {
    throw FormatError("Stored integer is out of range.");
  }
  // Casting a double outside the int64 range is undefined, hence the test above. In range, 2.9
  // gives 2 and -2.9 gives -2.
  return static_cast<std::int64_t>(real);  // truncates toward zero
}

bool ByteReader::readBool() { return readByte() != 0; }

std::string ByteReader::readString() { return readString(readUint32()); }

std::string ByteReader::readString(std::uint32_t byteCount) {
  const auto* at = reinterpret_cast<const char*>(take(byteCount));
  std::string text(at, byteCount);
  if (!isValidUtf8(text)) throw FormatError("Malformed UTF-8 in a stored text.");
  return text;
}

Bytes ByteReader::readByteList() {
  const std::size_t count = readCount(1);
  const std::uint8_t* at = take(count);
  return Bytes(at, at + count);
}

IntegerList ByteReader::readIntList() {
  IntegerList list(readCount(8));
  for (std::int64_t& n : list) n = readInt();
  return list;
}

RealList ByteReader::readDoubleList() {
  RealList list(readCount(8));
  // The data() of an empty list may be null, which memcpy must not be given even for 0 bytes.
  if (!list.empty()) std::memcpy(list.data(), take(list.size() * 8), list.size() * 8);
  return list;
}

BoolList ByteReader::readBoolList() {
  const std::size_t count = readCount(1);
  const std::uint8_t* at = take(count);
  BoolList list(count);
  for (std::size_t i = 0; i < count; ++i) list[i] = at[i] != 0;
  return list;
}

TextList ByteReader::readStringList() {
  TextList list(readCount(4));
  for (std::string& text : list) text = readString();
  return list;
}

ValueList ByteReader::readList() {
  // The shortest element is a null, a type byte with no payload.
  const std::size_t count = readCount(1);
  ValueList list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) list.push_back(readValue());
  return list;
}

ValueMap ByteReader::readMap() {
  const std::size_t count = readCount(2);
  ValueMap map;
  map.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The key needs a statement of its own: with both reads as arguments of one call their order
    // would be unspecified, and key and value could swap.
    Value key = readValue();
    map.emplace_back(std::move(key), readValue());
  }
  return map;
}

// Reads only the box name and the keys. The list looks its records up on first use through
// registry_.boxes(), so the box need not be open during the read.
CaskListPtr ByteReader::readCaskList() {
  const std::size_t count = readCount(2);  // the shortest key is 2 bytes
  const std::uint8_t nameLength = readByte();
  const auto* name = reinterpret_cast<const char*>(take(nameLength));
  std::vector<Key> keys;
  keys.reserve(count);
  for (std::size_t i = 0; i < count; ++i) keys.push_back(readKey());
  return std::make_shared<CaskList>(std::string(name, nameLength), std::move(keys),
                                    registry_.boxes());
}

Key ByteReader::readKey() {
  switch (readByte()) {
    case 0:
      return Key(readUint32());
    case 1: {
      const std::uint8_t n = readByte();
      return Key(readString(n));
    }
    default:
      throw CaskError("Unsupported key type. Frame might be corrupted.");
  }
}

Value ByteReader::readValue() {
  if (depth_ >= kMaxValueDepth) throw FormatError("Stored values are nested too deeply.");
  // The destructor lowers depth_ on an exception too, so a failed value does not use up levels for
  // later reads. The outermost value runs at depth 1; a 65th level throws.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
  } nesting(depth_);

  const std::uint8_t typeByte = readByte();
  switch (static_cast<ValueType>(typeByte)) {
    case ValueType::null: return Value();
    case ValueType::integer: return Value(readInt());
    case ValueType::real: return Value(readDouble());
    case ValueType::boolean: return Value(readBool());
    case ValueType::text: return Value(readString());
    case ValueType::byteList: return Value(readByteList());
    case ValueType::integerList: return Value(readIntList());
    case ValueType::realList: return Value(readDoubleList());
    case ValueType::boolList: return Value(readBoolList());
    case ValueType::textList: return Value(readStringList());
    case ValueType::list: return Value(readList());
    case ValueType::map: return Value(readMap());
    case ValueType::caskList: return Value(readCaskList());
    default: break;
  }
  const RegisteredAdapter* entry = registry_.findAdapterById(typeByte);
  if (!entry) {
    throw CaskError("Cannot read, unknown typeId: " + std::to_string(typeByte) +
                    ". Did you forget to register an adapter?");
  }
  // The adapter reads from this same reader, so limit_ and depth_ also bind the values inside a
  // record.
  return entry->adapter->read(*this);
}

std::optional<Frame> ByteReader::readFrame(std::size_t offset) {
  const std::size_t start = offset;
  if (limit_ < start || limit_ - start < 4) return std::nullopt;
  position_ = start;
  const std::uint32_t length = readUint32();
  // The length counts itself and the CRC, 4 bytes each, so less than 8 is no frame, and length - 4
  // cannot wrap afterwards. A 13-byte frame at offset 100 with limit 110 has 6 bytes after its
  // length but needs 9, so the answer is none.
  if (length < 8 || limit_ - start - 4 < length - 4) return std::nullopt;
  std::uint32_t storedCrc;
  std::memcpy(&storedCrc, bytes_.data() + start + length - 4, 4);
  if (storedCrc != crc32(bytes_.subspan(start, length - 4))) return std::nullopt;

  // Decode inside the value region only; the limit comes back however decoding ends.
  const std::size_t fullLimit = limit_;
  // For a 13-byte frame at offset 100 the limit becomes 109, where the CRC starts. A key or value
  // that claims more bytes then throws instead of reading the CRC as data.
  limit_ = start + length - 4;
  struct RestoreLimit {
    std::size_t& limit;
    std::size_t full;
    ~RestoreLimit() { limit = full; }
  } restore{limit_, fullLimit};

  Frame frame{readKey(), std::nullopt, length, static_cast<std::int64_t>(start)};
  // No bytes after the key mean a deletion, and the value stays empty.
  if (position_ < limit_) frame.value = readValue();
  position_ = start + length;  // bytes left between the value and the CRC are skipped
  return frame;
}

}  // namespace velmora::store

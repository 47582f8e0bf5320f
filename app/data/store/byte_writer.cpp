/*
 * Encodes keys, values and whole frames into one buffer that grows on demand. writeFrame leaves
 * room for the length, writes the key and value, then fills in the length and appends the CRC.
 * writeValue writes a type byte and hands the payload to the method for that type; lists and maps
 * go back through it for their elements. The span from toBytes points into buffer_, so it must be
 * taken after the last write and dropped before the next write or reset.
 */
#include "app/data/store/byte_writer.h"

#include <bit>
#include <cstring>
#include <limits>

#include "app/data/store/cask_error.h"
#include "app/data/store/cask_list.h"
#include "app/data/store/crc32.h"
#include "app/data/store/frame.h"
#include "app/data/store/adapter_table.h"
#include "app/data/store/utf8.h"

namespace velmora::store {

static_assert(std::endian::native == std::endian::little, "the format is little-endian");

ByteWriter::ByteWriter(const AdapterTable& registry, std::size_t initialCapacity)
    : registry_(registry),
      buffer_(new std::uint8_t[initialCapacity]),
      capacity_(initialCapacity) {}

void ByteWriter::reset() {
  position_ = 0;
  depth_ = 0;
  // One huge write would otherwise keep its memory for as long as the writer lives. Nothing is
  // copied, because position_ is already 0.
  if (capacity_ > (1u << 20)) {
    buffer_.reset(new std::uint8_t[4096]);
    capacity_ = 4096;
  }
}

void ByteWriter::ensure(std::size_t more) {
  if (capacity_ - position_ >= more) return;
  // With 4000 bytes written, 200 more and a capacity of 4096, twice 4200 is 8400, which rounds up
  // to 16384. Doubling the need also gives a writer with initial capacity 0 a usable size.
  const std::size_t size = std::bit_ceil(2 * (position_ + more));
  std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[size]);
  std::memcpy(grown.get(), buffer_.get(), position_);
  buffer_ = std::move(grown);
  capacity_ = size;
}

void ByteWriter::put(const void* bytes, std::size_t count) {
  ensure(count);
  // An empty span or text may have a null data(), which memcpy must not be given.
  if (count) std::memcpy(buffer_.get() + position_, bytes, count);
  position_ += count;
}

// Refuses a count that the u32 cast would cut: 4294967296 elements would be stored as 0.
void ByteWriter::writeCount(std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max()) {
    throw CaskError("Cannot write more than 4294967295 elements or bytes in one value.");
  }
  writeUint32(static_cast<std::uint32_t>(count));
}

void ByteWriter::writeByte(std::uint8_t byte) { put(&byte, 1); }
void ByteWriter::writeUint32(std::uint32_t n) { put(&n, 4); }
// A float64 holds integers exactly up to 2^53 in magnitude; beyond that the nearest double is
// stored, so 2^53 + 1 becomes 2^53.
void ByteWriter::writeInt(std::int64_t integer) { writeDouble(static_cast<double>(integer)); }
void ByteWriter::writeDouble(double real) { put(&real, 8); }
void ByteWriter::writeBool(bool flag) { writeByte(flag ? 1 : 0); }

void ByteWriter::writeString(std::string_view text, bool withCount) {
  // Tested before the count is written, so a refused text adds no bytes of its own.
  if (!isValidUtf8(text)) throw CaskError("Cannot write a text that is not valid UTF-8.");
  if (withCount) writeCount(text.size());
  put(text.data(), text.size());
}

void ByteWriter::writeByteList(std::span<const std::uint8_t> bytes) {
  writeCount(bytes.size());
  put(bytes.data(), bytes.size());
}

void ByteWriter::writeIntList(std::span<const std::int64_t> integers) {
  writeCount(integers.size());
  // Room for the whole list is made once, so the loop does not grow the buffer. The elements
  // cannot be copied as a block, because each is converted to float64.
  ensure(integers.size() * 8);
  for (std::int64_t n : integers) writeInt(n);
}

void ByteWriter::writeDoubleList(std::span<const double> reals) {
  writeCount(reals.size());
  put(reals.data(), reals.size() * 8);
}

void ByteWriter::writeBoolList(const BoolList& flags) {
  writeCount(flags.size());
  ensure(flags.size());
  for (bool flag : flags) writeBool(flag);
}

void ByteWriter::writeStringList(const TextList& texts) {
  writeCount(texts.size());
  for (const std::string& text : texts) writeString(text);
}

void ByteWriter::writeList(const ValueList& values) {
  writeCount(values.size());
  for (const Value& value : values) writeValue(value);
}

void ByteWriter::writeMap(const ValueMap& map) {
  writeCount(map.size());
  for (const auto& [key, value] : map) {
    writeValue(key);
    writeValue(value);
  }
}

void ByteWriter::writeCaskList(CaskList& list) {
  // Keys come from the resolved records, not from those once read, so changes to the list are
  // stored and keys whose record is gone are left out. A list not resolved yet needs its box to be
  // open here, or this throws.
  const std::vector<Key> keys = list.resolvedKeys();
  const std::string& name = list.boxName();
  // The name's length is one byte: a longer name would read back as another one.
  if (name.size() > 255) throw CaskError("Cannot write a CaskList whose box name is longer than 255.");
  writeCount(keys.size());
  writeByte(static_cast<std::uint8_t>(name.size()));
  put(name.data(), name.size());
  for (const Key& key : keys) writeKey(key);
}

void ByteWriter::writeKey(KeyView key) {
  // Must run first: the casts below to u32 and to a one-byte length rely on it having refused keys
  // that do not fit.
  checkKey(key);
  if (key.isInteger()) {
    writeByte(0);
    writeUint32(static_cast<std::uint32_t>(key.integer()));
  } else {
    writeByte(1);
    // The text "abc" takes 5 bytes: the kind 1, the length 3 and the three characters.
    writeByte(static_cast<std::uint8_t>(key.text().size()));
    put(key.text().data(), key.text().size());
  }
}

void ByteWriter::writeValue(const Value& value) {
  if (depth_ >= kMaxValueDepth) {
    throw CaskError("Cannot write values nested deeper than " + std::to_string(kMaxValueDepth) + ".");
  }
  // Leaving by an exception lowers depth_ as well. Values that an adapter writes through this
  // writer count toward the same 64 levels.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
  } nesting(depth_);

  const auto writeType = [this](ValueType type) { writeByte(static_cast<std::uint8_t>(type)); };
  const Value::Storage& v = value.storage();
  // A CaskList, and a list that could hold a null, take the fixed rows before the adapters.
  if (value.isNull()) {
    writeType(ValueType::null);
  } else if (auto* integer = std::get_if<std::int64_t>(&v)) {
    writeType(ValueType::integer), writeInt(*integer);
  } else if (auto* real = std::get_if<double>(&v)) {
    writeType(ValueType::real), writeDouble(*real);
  } else if (auto* flag = std::get_if<bool>(&v)) {
    writeType(ValueType::boolean), writeBool(*flag);
  } else if (auto* text = std::get_if<std::string>(&v)) {
    writeType(ValueType::text), writeString(*text);
  } else if (auto* caskList = std::get_if<CaskListPtr>(&v)) {
    if (!*caskList) throw CaskError("Cannot write a CaskList that is null.");
    writeType(ValueType::caskList), writeCaskList(**caskList);
  } else if (auto* bytes = std::get_if<Bytes>(&v)) {
    writeType(ValueType::byteList), writeByteList(*bytes);
  } else if (auto* integers = std::get_if<IntegerList>(&v)) {
    writeType(ValueType::integerList), writeIntList(*integers);
  } else if (auto* reals = std::get_if<RealList>(&v)) {
    writeType(ValueType::realList), writeDoubleList(*reals);
  } else if (auto* flags = std::get_if<BoolList>(&v)) {
    writeType(ValueType::boolList), writeBoolList(*flags);
  } else if (auto* texts = std::get_if<TextList>(&v)) {
    writeType(ValueType::textList), writeStringList(*texts);
  } else if (auto* list = std::get_if<ValueList>(&v)) {
    writeType(ValueType::list), writeList(*list);
  } else if (auto* map = std::get_if<ValueMap>(&v)) {
    writeType(ValueType::map), writeMap(*map);
  } else {
    const RegisteredAdapter* entry = registry_.findAdapterForValue(value);
    if (!entry) {
      throw CaskError("Cannot write, unknown type: " + typeName(value.dynamicType()) +
                      ". Did you forget to register an adapter?");
    }
    // The byte comes from the registry entry, and ByteReader::readValue looks the adapter up by it
    // again, so an adapter must be registered under the same byte when the data is read.
    writeByte(entry->typeByte);
    entry->adapter->write(*this, value);
  }
}

std::uint32_t ByteWriter::writeFrame(const Frame& frame) {
  return writeFrame(frame.key, frame.value ? &*frame.value : nullptr);
}

std::uint32_t ByteWriter::writeFrame(KeyView key, const Value* value) {
  // Kept as an offset, not a pointer, since the writes below may move buffer_. It need not be 0:
  // several frames can follow one another in one buffer.
  const std::size_t start = position_;
  writeUint32(0);  // the length, filled in below
  writeKey(key);
  if (value) writeValue(*value);
  // The 4 added bytes are the CRC, not written yet. A deletion of integer key 7 has 4 bytes of
  // length, 1 of key kind and 4 of key, so 9 + 4 = 13.
  const std::size_t length = position_ - start + 4;
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    // Going back to start drops this frame and keeps the ones before it.
    position_ = start;
    throw CaskError("Cannot write a frame of 4 GiB or more.");
  }
  const auto length32 = static_cast<std::uint32_t>(length);
  // The length has to be in place before the CRC is computed, because the CRC covers it and
  // readFrame checks it the same way.
  std::memcpy(buffer_.get() + start, &length32, 4);
  writeUint32(crc32({buffer_.get() + start, position_ - start}));
  return length32;
}

}  // namespace velmora::store

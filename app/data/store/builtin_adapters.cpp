/*
 * Turns date-times and big integers into payloads of stored values and back.
 * ByteWriter::writeValue puts the type byte in front before it calls write, and
 * ByteReader::readValue has consumed it before it calls read, so neither method here handles it.
 * Nothing in a payload marks its fields, so a read must take them in the order in which the
 * matching write puts them.
 */
#include "app/data/store/builtin_adapters.h"

#include <stdexcept>

#include "app/data/store/byte_reader.h"
#include "app/data/store/byte_writer.h"
#include "app/data/store/cask_error.h"

namespace velmora::store {
namespace {

// The bound keeps the later product with 1000 inside int64: 8.64e15 ms becomes 8.64e18 us, below
// the maximum of about 9.22e18.
constexpr std::int64_t kMaxMilliseconds = 8'640'000'000'000'000;

// For -1500 us the division gives -1 with remainder -500, so the result is -2; 1500 us gives 1.
std::int64_t floorMilliseconds(std::int64_t microseconds) {
  std::int64_t ms = microseconds / 1000;
  if (microseconds % 1000 < 0) --ms;  // round toward minus infinity, not toward zero
  return ms;
}

std::int64_t readMicroseconds(ByteReader& reader) {
  const std::int64_t ms = reader.readInt();
  if (ms < -kMaxMilliseconds || ms > kMaxMilliseconds) {
    throw std::out_of_range("Date-time out of range: " + std::to_string(ms) + " ms.");
  }
  return ms * 1000;
}

}  // namespace

Value DateTimeAdapter::read(ByteReader& reader) const {
  const std::int64_t us = readMicroseconds(reader);
  return DateTime{us, reader.readByte() != 0};
}

void DateTimeAdapter::write(ByteWriter& writer, const Value& value) const {
  // Accepts the plain kind too (its own adapter is normally found first).
  const DateTime& dateTime =
      value.is<DateTime>() ? value.get<DateTime>() : value.get<PlainDateTime>();
  writer.writeInt(floorMilliseconds(dateTime.microseconds));
  writer.writeBool(dateTime.isUtc);
}

Value PlainDateTimeAdapter::read(ByteReader& reader) const {
  return PlainDateTime(readMicroseconds(reader));
}

void PlainDateTimeAdapter::write(ByteWriter& writer, const Value& value) const {
  writer.writeInt(floorMilliseconds(value.get<PlainDateTime>().microseconds));
}

Value BigIntAdapter::read(ByteReader& reader) const {
  const std::uint8_t count = reader.readByte();
  return BigInt(reader.readString(count));
}

void BigIntAdapter::write(ByteWriter& writer, const Value& value) const {
  const std::string& digits = value.get<BigInt>().toString();
  // The count is one byte: a longer number would read back as another one.
  if (digits.size() > 255) throw CaskError("Cannot write a big integer of more than 255 digits.");
  writer.writeByte(static_cast<std::uint8_t>(digits.size()));
  // No u32 count is written, since read passes the count byte to readString itself.
  writer.writeString(digits, false);
}

}  // namespace velmora::store

#pragma once

#include "app/data/store/type_adapter.h"

namespace velmora::store {

// Date-times are stored as float64 milliseconds since the epoch: the microseconds divided by
// 1000 and rounded toward minus infinity. A read count must lie within ±8.64e15 ms.

// Type byte 18: milliseconds, then one byte 1 for UTC, 0 for local time.
class DateTimeAdapter : public TypeAdapter {
 public:
  int typeId() const override { return 18; }
  Value read(ByteReader& reader) const override;
  void write(ByteWriter& writer, const Value& value) const override;
};

// Type byte 16: milliseconds; reads back as the plain local kind.
class PlainDateTimeAdapter : public TypeAdapter {
 public:
  int typeId() const override { return 16; }
  Value read(ByteReader& reader) const override;
  void write(ByteWriter& writer, const Value& value) const override;
};

// Type byte 17: one byte with the character count, then the decimal text, no u32 count.
class BigIntAdapter : public TypeAdapter {
 public:
  int typeId() const override { return 17; }
  Value read(ByteReader& reader) const override;
  void write(ByteWriter& writer, const Value& value) const override;
};

}  // namespace velmora::store

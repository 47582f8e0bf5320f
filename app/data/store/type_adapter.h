#pragma once

#include <concepts>
#include <memory>

#include "app/data/store/value.h"

namespace velmora::store {

class ByteReader;
class ByteWriter;

// Reads and writes one record type. The store writes the type byte (typeId + 32) itself;
// write appends only the payload, and read starts right after the type byte.
//
// A record adapter writes its fields with ByteWriter::writeByte / writeValue and reads them
// back with ByteReader::readByte / readValue; nested records go through writeValue and
// readValue too, so each finds its own adapter by type.
class TypeAdapter {
 public:
  virtual ~TypeAdapter() = default;
  // 0..223 for the program's records; the built-ins use their type byte.
  virtual int typeId() const = 0;
  virtual Value read(ByteReader& reader) const = 0;
  virtual void write(ByteWriter& writer, const Value& value) const = 0;
};

// The usual way to write an adapter: typed read and write for one record class T.
//
//   class CategoryAdapter : public RecordAdapter<Category> {
//     int typeId() const override { return 10; }
//     void writeRecord(ByteWriter& w, const Category& c) const override { ... }
//     std::shared_ptr<const Category> readRecord(ByteReader& r) const override { ... }
//   };
//   cask.registerAdapter<Category>(std::make_shared<CategoryAdapter>());
template <std::derived_from<Record> T>
class RecordAdapter : public TypeAdapter {
 public:
  virtual void writeRecord(ByteWriter& writer, const T& record) const = 0;
  virtual std::shared_ptr<const T> readRecord(ByteReader& reader) const = 0;

  Value read(ByteReader& reader) const final { return Value(readRecord(reader)); }
  void write(ByteWriter& writer, const Value& value) const final {
    writeRecord(writer, *value.record<T>());  // the registry only hands this adapter a T
  }
};

}  // namespace velmora::store

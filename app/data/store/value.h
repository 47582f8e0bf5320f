#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "app/data/store/record.h"

namespace velmora::store {

class CaskList;
class Value;

// Type bytes of the typed-value encoding. 13..15 and 19..31 are unused; a record of the
// adapter with typeId t is stored under t + 32.
enum class ValueType : std::uint8_t {
  null = 0,
  integer = 1,
  real = 2,
  boolean = 3,
  text = 4,
  byteList = 5,
  integerList = 6,
  realList = 7,
  boolList = 8,
  textList = 9,
  list = 10,
  map = 11,
  caskList = 12,
  plainDateTime = 16,
  bigInteger = 17,
  dateTime = 18,
  record = 32,
};

inline constexpr int kFirstRecordTypeByte = 32;

// A point in time with microseconds; stored to the millisecond.
struct DateTime {
  std::int64_t microseconds = 0;  // since 1970-01-01T00:00:00Z
  bool isUtc = false;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A local date-time of the plain kind: a kind of its own that is still a date-time, so the
// date-time adapter accepts it, while its own adapter writes it back under type 16.
struct PlainDateTime : DateTime {
  PlainDateTime() = default;
  explicit PlainDateTime(std::int64_t us) : DateTime{us, false} {}
  friend bool operator==(const PlainDateTime&, const PlainDateTime&) = default;
};

// An integer of any size, kept as its canonical decimal text ("-" for negatives, no leading
// zeros). Throws FormatError for a text that is no decimal number.
class BigInt {
 public:
  BigInt() = default;
  explicit BigInt(std::string_view decimal);
  explicit BigInt(std::int64_t value) : BigInt(std::to_string(value)) {}
  const std::string& toString() const { return digits_; }
  friend bool operator==(const BigInt&, const BigInt&) = default;

 private:
  std::string digits_ = "0";
};

using Bytes = std::vector<std::uint8_t>;
using IntegerList = std::vector<std::int64_t>;
using RealList = std::vector<double>;
using BoolList = std::vector<bool>;
using TextList = std::vector<std::string>;
using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<Value, Value>>;  // keeps the order of its entries
using RecordPtr = std::shared_ptr<const Record>;
using CaskListPtr = std::shared_ptr<CaskList>;

// One typed value. A list keeps its declared element kind: an empty IntegerList is still an
// integer list (type 6), not a list of any values (type 10).
class Value {
 public:
  using Storage = std::variant<std::monostate, std::int64_t, double, bool, std::string, Bytes,
                               IntegerList, RealList, BoolList, TextList, ValueList, ValueMap,
                               CaskListPtr, DateTime, PlainDateTime, BigInt, RecordPtr>;

  Value() = default;
  Value(std::nullptr_t) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Value(T integer) : storage_(static_cast<std::int64_t>(integer)) {}
  template <std::floating_point T>
  Value(T real) : storage_(static_cast<double>(real)) {}
  template <std::same_as<bool> T>
  Value(T flag) : storage_(flag) {}
  Value(std::string text) : storage_(std::move(text)) {}
  Value(std::string_view text) : storage_(std::string(text)) {}
  Value(const char* text) : storage_(std::string(text)) {}
  Value(Bytes bytes) : storage_(std::move(bytes)) {}
  Value(IntegerList list) : storage_(std::move(list)) {}
  Value(RealList list) : storage_(std::move(list)) {}
  Value(BoolList list) : storage_(std::move(list)) {}
  Value(TextList list) : storage_(std::move(list)) {}
  Value(ValueList list) : storage_(std::move(list)) {}
  Value(ValueMap map) : storage_(std::move(map)) {}
  Value(CaskListPtr list) : storage_(std::move(list)) {}
  Value(DateTime dateTime) : storage_(dateTime) {}
  Value(PlainDateTime dateTime) : storage_(dateTime) {}
  Value(BigInt integer) : storage_(std::move(integer)) {}
  template <std::derived_from<Record> T>
  Value(std::shared_ptr<const T> record) : storage_(RecordPtr(std::move(record))) {}
  template <std::derived_from<Record> T>
  Value(std::shared_ptr<T> record) : storage_(RecordPtr(std::move(record))) {}

  // The type byte this value is written under; ValueType::record for every record.
  ValueType type() const;
  bool isNull() const { return storage_.index() == 0; }

  template <class T>
  bool is() const { return std::holds_alternative<T>(storage_); }
  // The alternative T; throws std::bad_variant_access for another kind.
  template <class T>
  const T& get() const { return std::get<T>(storage_); }
  template <class T>
  const T* getIf() const { return std::get_if<T>(&storage_); }

  // The record as T, or null when this is no record of type T (or a type derived from it).
  template <std::derived_from<Record> T>
  std::shared_ptr<const T> record() const {
    const RecordPtr* ptr = std::get_if<RecordPtr>(&storage_);
    return ptr ? std::dynamic_pointer_cast<const T>(*ptr) : nullptr;
  }

  // The C++ type that the registry matches against adapters: a record's dynamic type.
  std::type_index dynamicType() const;

  const Storage& storage() const { return storage_; }

  // Structural equality; records and CaskLists compare by identity.
  friend bool operator==(const Value&, const Value&) = default;

 private:
  Storage storage_;
};

// Diagnostics text of a value (the text form of a Frame uses it).
std::string toString(const Value& value);

}  // namespace velmora::store

#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/adapters/stored_record.h"
#include "app/data/records/date_time.h"
#include "app/data/records/insertion_ordered_map.h"
#include "app/data/store/value.h"

namespace velmora::store {
class ByteReader;
class ByteWriter;
}  // namespace velmora::store

namespace velmora {

// A stored record that cannot be built: a required field is absent, null or of another kind,
// or a list element or map entry is of the wrong kind. The message names the record and the
// field, e.g. "Stored Category: field 0 (id) must be a text, not none."
class StoredRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The store values of the records' field kinds. Date-times keep the UTC mark; the store
// keeps them to the millisecond.
store::Value storedFieldValue(const std::string& text);
store::Value storedFieldValue(const std::optional<std::string>& text);
store::Value storedFieldValue(std::int64_t integer);
store::Value storedFieldValue(const std::optional<std::int64_t>& integer);
store::Value storedFieldValue(double real);
store::Value storedFieldValue(bool flag);
store::Value storedFieldValue(const DateTime& dateTime);
store::Value storedFieldValue(const std::optional<DateTime>& dateTime);
store::Value storedFieldValue(const std::vector<std::string>& texts);
// Maps keep the order of their entries.
store::Value storedFieldValue(const IntegerMap& map);
store::Value storedFieldValue(const TextMap& map);
// A list of nested records: each element carries its own record's type byte.
template <class R>
store::Value storedFieldValue(const std::vector<R>& records) {
  store::ValueList list;
  list.reserve(records.size());
  for (const R& record : records) list.push_back(storedValue(record));
  return store::Value(std::move(list));
}

// Writes a record's payload: the field count n, then every field number from 0 to n - 1 in
// ascending order with its value (a field that holds none as null).
class FieldWriter {
 public:
  FieldWriter(store::ByteWriter& writer, int fieldCount);

  template <class F>
  FieldWriter& field(int number, const F& value) {
    return put(number, storedFieldValue(value));
  }

  // Throws std::logic_error unless every field was written: a short record would read back
  // with defaults in place of the fields left out.
  void finish() const;

 private:
  FieldWriter& put(int number, const store::Value& value);

  store::ByteWriter& writer_;
  int fieldCount_;
  int next_ = 0;
};

// The fields of one stored record, read from its payload: the count, then that many field
// numbers with values. A later value under a number replaces an earlier one; numbers the
// record does not have are read and dropped. The getters build the record's fields: the
// plain ones require a value of their kind, the optional ones give none for an absent or
// null field, and the "Or" ones give their default then.
class StoredFields {
 public:
  StoredFields(store::ByteReader& reader, std::string recordName, int fieldCount);

  std::string text(int number, std::string_view name) const;
  std::string textOr(int number, std::string_view name, std::string_view fallback) const;
  std::optional<std::string> optionalText(int number, std::string_view name) const;

  std::int64_t integer(int number, std::string_view name) const;
  std::int64_t integerOr(int number, std::string_view name, std::int64_t fallback) const;
  std::optional<std::int64_t> optionalInteger(int number, std::string_view name) const;

  double real(int number, std::string_view name) const;
  double realOr(int number, std::string_view name, double fallback) const;

  bool flag(int number, std::string_view name) const;
  bool flagOr(int number, std::string_view name, bool fallback) const;

  DateTime dateTime(int number, std::string_view name) const;
  std::optional<DateTime> optionalDateTime(int number, std::string_view name) const;

  std::vector<std::string> textList(int number, std::string_view name) const;
  std::vector<std::string> textListOrEmpty(int number, std::string_view name) const;

  // In the order of the stored entries.
  IntegerMap integerMap(int number, std::string_view name) const;
  TextMap textMapOrEmpty(int number, std::string_view name) const;

  template <class R>
  std::vector<R> recordList(int number, std::string_view name) const {
    return records<R>(number, name, required(number, name));
  }
  template <class R>
  std::vector<R> recordListOrEmpty(int number, std::string_view name) const {
    const store::Value& value = at(number);
    return value.isNull() ? std::vector<R>{} : records<R>(number, name, value);
  }

 private:
  // Null for an absent field as for one stored as null.
  const store::Value& at(int number) const;
  const store::Value& required(int number, std::string_view name) const;

  template <class R>
  std::vector<R> records(int number, std::string_view name, const store::Value& value) const {
    const store::ValueList& list = listOf(number, name, value);
    std::vector<R> result;
    result.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::shared_ptr<const R> record = storedRecord<R>(list[i]);
      if (!record) throw elementError(number, name, i, "a " + store::typeName(typeid(R)), list[i]);
      result.push_back(*record);
    }
    return result;
  }
  const store::ValueList& listOf(int number, std::string_view name, const store::Value& value) const;
  // A map with text keys and values of kind V; `expected` names that kind.
  template <class V>
  InsertionOrderedMap<V> mapOf(int number, std::string_view name, const store::Value& value,
                               std::string_view expected) const;

  StoredRecordError fieldError(int number, std::string_view name, std::string_view expected,
                               const store::Value& found) const;
  StoredRecordError elementError(int number, std::string_view name, std::size_t index,
                                 const std::string& expected, const store::Value& found) const;

  std::string recordName_;
  std::vector<store::Value> values_;  // by field number
};

}  // namespace velmora

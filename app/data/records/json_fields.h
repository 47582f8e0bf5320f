#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/date_time.h"

namespace velmora {

using Json = nlohmann::ordered_json;

// A JSON record reader's failure. The key path names the field ("columns[1].order"); it is
// empty when the value handed to the reader was not an object at all. A type error is a missing,
// null or wrongly typed value; a format error a text that does not parse.
class JsonReadError : public std::runtime_error {
 public:
  enum class Kind { type, format };

  JsonReadError(Kind kind, std::string keyPath, std::string problem);

  Kind kind() const { return kind_; }
  const std::string& keyPath() const { return keyPath_; }

  // The same failure seen from the record that holds this one under `outerKey`.
  JsonReadError within(const std::string& outerKey) const;

 private:
  Kind kind_;
  std::string keyPath_;
  std::string problem_;
};

// Reads the fields of one JSON object the way every record reader does: unknown keys are
// ignored, a missing key and a null key both give the default (or none), and a present value
// must be of the field's kind. Every failure is a JsonReadError that names its key.
class JsonFields {
 public:
  // Throws when the value is not an object.
  explicit JsonFields(const Json& object);

  std::string requiredText(std::string_view key) const;
  std::string textOr(std::string_view key, std::string_view fallback) const;
  std::optional<std::string> optionalText(std::string_view key) const;

  // Only JSON integers: a number with a fraction or an exponent is refused.
  std::int64_t requiredInteger(std::string_view key) const;
  std::int64_t integerOr(std::string_view key, std::int64_t fallback) const;
  std::optional<std::int64_t> optionalInteger(std::string_view key) const;
  // Any number, truncated toward zero.
  std::int64_t truncatedIntegerOr(std::string_view key, std::int64_t fallback) const;

  // Any number; integers become reals.
  double requiredReal(std::string_view key) const;
  double realOr(std::string_view key, double fallback) const;

  bool flagOr(std::string_view key, bool fallback) const;

  DateTime requiredDateTime(std::string_view key) const;
  std::optional<DateTime> optionalDateTime(std::string_view key) const;

  // Missing or null: an empty list. Every element must be a string.
  std::vector<std::string> textList(std::string_view key) const;

  // Every element must be an object, read by `read`; a failure inside names the element.
  template <class Record>
  std::vector<Record> requiredRecordList(std::string_view key, Record (*read)(const Json&)) const {
    return readRecords(key, requiredArray(key), read);
  }
  // Missing or null: an empty list.
  template <class Record>
  std::vector<Record> recordList(std::string_view key, Record (*read)(const Json&)) const {
    const Json* value = present(key);
    if (!value) return {};
    if (!value->is_array()) throw wrongKind(key, "an array", *value);
    return readRecords(key, *value, read);
  }

 private:
  // The value under the key, or nullptr when it is missing or null.
  const Json* present(std::string_view key) const;
  const Json& required(std::string_view key) const;
  const Json& requiredArray(std::string_view key) const;

  static JsonReadError wrongKind(std::string_view key, std::string_view expected, const Json& found);

  template <class Record>
  static std::vector<Record> readRecords(std::string_view key, const Json& array,
                                         Record (*read)(const Json&)) {
    std::vector<Record> records;
    records.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
      try {
        records.push_back(read(array[i]));
      } catch (const JsonReadError& error) {
        throw error.within(std::string(key) + "[" + std::to_string(i) + "]");
      }
    }
    return records;
  }

  const Json& object_;
};

// Writer side: a field that holds none is written as null.
Json jsonOrNull(const std::optional<std::string>& value);
Json jsonOrNull(const std::optional<std::int64_t>& value);
Json jsonOrNull(const std::optional<DateTime>& value);
inline Json jsonDateTime(const DateTime& value) { return value.toIsoString(); }

template <class Record>
Json jsonArray(const std::vector<Record>& records, Json (*write)(const Record&)) {
  Json array = Json::array();
  for (const Record& record : records) array.push_back(write(record));
  return array;
}

}  // namespace velmora

/*
 * Reads typed values out of a JSON object and turns each mismatch into a JsonReadError that
 * carries the key and the problem. A getter first looks its key up, through required when absence
 * is an error or through present when it means a default, and then hands the value to a converter
 * that checks its kind. Converters know nothing of defaults, so a present value of the wrong kind
 * fails even where a fallback exists. The jsonOrNull overloads serve the opposite direction,
 * writing an empty optional as null.
 */
#include "app/data/records/json_fields.h"

#include <cmath>
#include <cstdint>

namespace velmora {
namespace {

std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a flag";
    case Json::value_t::string: return "a string";
    // Signed and unsigned integers are separate kinds in the library but read the same to whoever
    // gets the message.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a real number";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    default: return "binary data";
  }
}

// Outside texts may be long; an error message quotes only their start, cut between UTF-8
// characters so that the message stays valid text for a JSON answer.
std::string quoted(const std::string& text) {
  std::size_t shown = 40;
  // A text of exactly 40 bytes is quoted whole. Past this line text[40] exists, so the loop below
  // can look at the first byte left out: if a three-byte character fills bytes 39 to 41, byte 40
  // is a continuation byte, shown drops to 39 and the whole character is left out.
  if (text.size() <= shown) return "\"" + text + "\"";
  while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  return "\"" + text.substr(0, shown) + "...\"";
}

JsonReadError kindError(std::string_view key, std::string_view expected, const Json& found) {
  return JsonReadError(JsonReadError::Kind::type, std::string(key),
                       "must be " + std::string(expected) + ", not " + describe(found));
}

JsonReadError outOfIntegerRange(std::string_view key) {
  return JsonReadError(JsonReadError::Kind::type, std::string(key), "is beyond the 64-bit integer range");
}

// With an empty path the text speaks of the value itself, as in: JSON value must be an object, not
// an array.
std::string message(const std::string& keyPath, const std::string& problem) {
  return (keyPath.empty() ? std::string("JSON value") : "key \"" + keyPath + "\"") + " " + problem;
}

}  // namespace

JsonReadError::JsonReadError(Kind kind, std::string keyPath, std::string problem)
    : std::runtime_error(message(keyPath, problem)),
      kind_(kind),
      keyPath_(std::move(keyPath)),
      problem_(std::move(problem)) {}

JsonReadError JsonReadError::within(const std::string& outerKey) const {
  // Builds the error anew from the bare problem, so the message names the full path once instead
  // of nesting messages. "order" within "columns[1]" becomes "columns[1].order"; an element that
  // was no object has an empty path and becomes just "columns[1]".
  return JsonReadError(kind_, keyPath_.empty() ? outerKey : outerKey + "." + keyPath_, problem_);
}

// Keeps a reference, not a copy, so the JSON value must outlive the reader.
JsonFields::JsonFields(const Json& object) : object_(object) {
  if (!object.is_object()) throw wrongKind("", "an object", object);
}

JsonReadError JsonFields::wrongKind(std::string_view key, std::string_view expected, const Json& found) {
  return kindError(key, expected, found);
}

// The pointer leads into the object being read and is good only as long as that object stays
// unchanged.
const Json* JsonFields::present(std::string_view key) const {
  const auto found = object_.find(key);
  if (found == object_.end() || found->is_null()) return nullptr;
  return &*found;
}

const Json& JsonFields::required(std::string_view key) const {
  const auto found = object_.find(key);
  // Missing and null are told apart here only for the message; both are type errors.
  if (found == object_.end()) {
    throw JsonReadError(JsonReadError::Kind::type, std::string(key), "is missing");
  }
  if (found->is_null()) throw JsonReadError(JsonReadError::Kind::type, std::string(key), "is null");
  return *found;
}

const Json& JsonFields::requiredArray(std::string_view key) const {
  const Json& value = required(key);
  if (!value.is_array()) throw wrongKind(key, "an array", value);
  return value;
}

namespace {

std::string asText(std::string_view key, const Json& value) {
  if (!value.is_string()) throw kindError(key, "a string", value);
  return value.get<std::string>();
}

std::int64_t asInteger(std::string_view key, const Json& value) {
  // The unsigned case comes first because is_number_integer is true for unsigned values too.
  // Without the range test 9223372036854775808 would turn into a negative number;
  // 9223372036854775807 is the largest value accepted.
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<std::uint64_t>();
    if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) throw outOfIntegerRange(key);
    return static_cast<std::int64_t>(unsignedValue);
  }
  // A number stored as a real is refused even when it is whole, such as 3.0.
  if (!value.is_number_integer()) throw kindError(key, "an integer", value);
  return value.get<std::int64_t>();
}

double asReal(std::string_view key, const Json& value) {
  if (!value.is_number()) throw kindError(key, "a number", value);
  // Integers beyond 2^53 may be rounded, as a double cannot hold them all.
  return value.get<double>();
}

// Fails in two ways: a value that is no string is a type error, a string that does not parse is a
// format error quoting its start.
DateTime asDateTime(std::string_view key, const Json& value) {
  if (!value.is_string()) throw kindError(key, "a date-time text", value);
  const auto& text = value.get_ref<const std::string&>();
  const auto parsed = DateTime::parse(text);
  if (!parsed) {
    throw JsonReadError(JsonReadError::Kind::format, std::string(key), "is not a date-time: " + quoted(text));
  }
  return *parsed;
}

}  // namespace

std::string JsonFields::requiredText(std::string_view key) const { return asText(key, required(key)); }

std::string JsonFields::textOr(std::string_view key, std::string_view fallback) const {
  const Json* value = present(key);
  // An empty string counts as present and is returned as it is, without the fallback.
  return value ? asText(key, *value) : std::string(fallback);
}

std::optional<std::string> JsonFields::optionalText(std::string_view key) const {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  return asText(key, *value);
}

std::int64_t JsonFields::requiredInteger(std::string_view key) const {
  return asInteger(key, required(key));
}

std::int64_t JsonFields::integerOr(std::string_view key, std::int64_t fallback) const {
  const Json* value = present(key);
  return value ? asInteger(key, *value) : fallback;
}

std::optional<std::int64_t> JsonFields::optionalInteger(std::string_view key) const {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  return asInteger(key, *value);
}

std::int64_t JsonFields::truncatedIntegerOr(std::string_view key, std::int64_t fallback) const {
  const Json* value = present(key);
  if (!value) return fallback;
  // Integers skip the detour through double, which would round large ones, and get the range test
  // of asInteger.
  if (!value->is_number_float()) return asInteger(key, *value);
  // 2.9 becomes 2 and -2.9 becomes -2. The range test below is written as a negation so that NaN,
  // which fails every comparison, is refused as well.
  const double truncated = std::trunc(value->get<double>());
  // 2^63 itself is already out of range; a cast of anything outside is undefined.
  if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) {
    throw outOfIntegerRange(key);
  }
  return static_cast<std::int64_t>(truncated);
}

double JsonFields::requiredReal(std::string_view key) const { return asReal(key, required(key)); }

double JsonFields::realOr(std::string_view key, double fallback) const {
  const Json* value = present(key);
  return value ? asReal(key, *value) : fallback;
}

bool JsonFields::flagOr(std::string_view key, bool fallback) const {
  const Json* value = present(key);
  if (!value) return fallback;
  // Numbers and strings do not stand in for flags: 1 and "true" are both refused.
  if (!value->is_boolean()) throw wrongKind(key, "true or false", *value);
  return value->get<bool>();
}

DateTime JsonFields::requiredDateTime(std::string_view key) const {
  return asDateTime(key, required(key));
}

std::optional<DateTime> JsonFields::optionalDateTime(std::string_view key) const {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  return asDateTime(key, *value);
}

std::vector<std::string> JsonFields::textList(std::string_view key) const {
  const Json* value = present(key);
  if (!value) return {};
  if (!value->is_array()) throw wrongKind(key, "an array", *value);
  std::vector<std::string> texts;
  texts.reserve(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    // The index goes into the key, so a bad third element of "connections" is reported as
    // "connections[2]". A null element is an error too, unlike a null list.
    texts.push_back(asText(std::string(key) + "[" + std::to_string(i) + "]", (*value)[i]));
  }
  return texts;
}

// The key stays in the written object with a null value, which present treats like a missing key,
// so an empty optional reads back as empty.
Json jsonOrNull(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

Json jsonOrNull(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(nullptr); }

Json jsonOrNull(const std::optional<DateTime>& value) {
  return value ? Json(value->toIsoString()) : Json(nullptr);
}

}  // namespace velmora

/*
 * Turns a request body into a JSON object and reads its keys one at a time, each with a type
 * check. parseJsonBody comes first and lets only an object through; the key readers then share
 * valueOf to find a value and wrongType to refuse it. A failure leaves as an ApiHandlerError whose
 * text names the body or the key, so a caller gets either a result or an exception. Nothing is
 * kept between calls.
 */
#include "app/api/body_keys.h"

#include <utility>

#include "app/data/records/bounded_json.h"

#include <cmath>
#include <limits>

namespace velmora {
namespace {

using nlohmann::ordered_json;

// The value of the key, or null when the key is absent.
const ordered_json* valueOf(const ordered_json& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  // Points into the caller's object, so it is good only while that object lives unchanged.
  return &*found;
}

[[noreturn]] void wrongType(std::string_view key, std::string_view wanted) {
  throw ApiHandlerError("The key \"" + std::string(key) + "\" must be " + std::string(wanted) + ".");
}

}  // namespace

ordered_json parseJsonBody(std::string_view text) {
  if (text.empty()) return ordered_json::object();
  BoundedJson bounded = parseBoundedJson(text);
  // Checked before ok() so that the parser's own reason, where it gives one, reaches the message.
  if (!bounded.refusal.empty()) throw ApiHandlerError("The body " + bounded.refusal + ".");
  if (!bounded.ok()) throw ApiHandlerError("The body is no valid JSON.");
  // A body is one request: a part too deep to read refuses all of it.
  if (bounded.cutValues > 0) throw ApiHandlerError("The body " + bounded.cutReason + ".");
  ordered_json parsed = std::move(bounded.value);
  if (!parsed.is_object()) throw ApiHandlerError("The body must be a JSON object.");
  return parsed;
}

std::optional<std::string> textKey(const ordered_json& object, std::string_view key) {
  const ordered_json* value = valueOf(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) wrongType(key, "a text");
  return value->get<std::string>();
}

std::optional<std::int64_t> wholeNumberKey(const ordered_json& object, std::string_view key) {
  const ordered_json* value = valueOf(object, key);
  if (value == nullptr) return std::nullopt;
  // nlohmann counts unsigned numbers as integers too, and parses 5 as unsigned but -5 as signed.
  // Unsigned ones are left to the range check below, as a plain conversion could wrap to a
  // negative number.
  if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    // 9223372036854775807 still passes; 9223372036854775808 is one too many for the signed type.
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) wrongType(key, "a whole number");
    return static_cast<std::int64_t>(number);
  }
  if (!value->is_number_float()) wrongType(key, "a number");
  // 2.9 gives 2 and -2.9 gives -2. The range test has to come before the cast, as casting a double
  // outside the range is undefined; its negated form also refuses NaN, for which both comparisons
  // are false.
  const double truncated = std::trunc(value->get<double>());
  // 2^63 itself does not fit; every double below it does.
  if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) wrongType(key, "a whole number");
  return static_cast<std::int64_t>(truncated);
}

std::optional<double> realKey(const ordered_json& object, std::string_view key) {
  const ordered_json* value = valueOf(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number()) wrongType(key, "a number");
  return value->get<double>();
}

std::optional<bool> flagKey(const ordered_json& object, std::string_view key) {
  const ordered_json* value = valueOf(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) wrongType(key, "true or false");
  return value->get<bool>();
}

ordered_json listKey(const ordered_json& object, std::string_view key) {
  const ordered_json* value = valueOf(object, key);
  if (value == nullptr) return ordered_json::array();
  if (!value->is_array()) wrongType(key, "a list");
  return *value;
}

std::optional<std::vector<std::string>> nameListKey(const ordered_json& object, std::string_view key) {
  const ordered_json* value = valueOf(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_array()) wrongType(key, "a list");
  std::vector<std::string> names;
  names.reserve(value->size());
  for (const ordered_json& name : *value) {
    // One wrong element refuses the whole list, null included: ["a", null] raises instead of
    // giving one name.
    if (!name.is_string()) wrongType(key, "a list of texts");
    names.push_back(name.get<std::string>());
  }
  return names;
}

const ordered_json& objectElement(const ordered_json& element, std::string_view listKey) {
  if (!element.is_object()) wrongType(listKey, "a list of objects");
  return element;
}

}  // namespace velmora

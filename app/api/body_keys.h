#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A request the handler cannot work with: a body that is no JSON object, or a key of the wrong
// JSON type. The server answers it with 500 "Internal Server Error".
class ApiHandlerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The body's text as a JSON object; an empty text is an empty object. Malformed JSON and any
// other JSON type raise ApiHandlerError.
nlohmann::ordered_json parseJsonBody(std::string_view text);

// Typed reads of one key of a JSON object. An absent key and null give none; a value of
// another JSON type raises ApiHandlerError. Text is taken as it stands, never trimmed.
std::optional<std::string> textKey(const nlohmann::ordered_json& object, std::string_view key);
// Any JSON number, truncated toward zero; one that no 64-bit integer holds is an error.
std::optional<std::int64_t> wholeNumberKey(const nlohmann::ordered_json& object, std::string_view key);
std::optional<double> realKey(const nlohmann::ordered_json& object, std::string_view key);
std::optional<bool> flagKey(const nlohmann::ordered_json& object, std::string_view key);
// The array, or an empty one for none.
nlohmann::ordered_json listKey(const nlohmann::ordered_json& object, std::string_view key);
// An array of strings only.
std::optional<std::vector<std::string>> nameListKey(const nlohmann::ordered_json& object, std::string_view key);
// A list element that must be a JSON object.
const nlohmann::ordered_json& objectElement(const nlohmann::ordered_json& element, std::string_view listKey);

}  // namespace velmora

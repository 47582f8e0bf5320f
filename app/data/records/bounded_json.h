#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

// What one parse of outside JSON may build. The text is refused once it would build more than
// this, before it is built, so memory stays within a small multiple of the text's size and no
// later copy, comparison or dump recurses deeper than maxDepth.
struct JsonLimits {
  std::int64_t maxBytes = 32LL * 1024 * 1024;
  // Real records nest a handful of levels inside an answer; 64 leaves room for any of them.
  int maxDepth = 64;
  std::int64_t maxValues = 2'000'000;
  std::int64_t maxStringBytes = 8LL * 1024 * 1024;
  // Elements of the list under this top-level key (none when empty), counted on their own.
  std::string countedListKey;
  std::int64_t maxListElements = 0;
  std::string listElementsName;  // "nodes": for the reason
};

struct BoundedJson {
  nlohmann::ordered_json value;
  bool syntaxError = false;
  // The parser's own error for a text that is no JSON, to be raised where a caller wants it.
  std::optional<nlohmann::detail::parse_error> syntax;
  // The limit that stopped the parse, as a plain reason ("holds more than 2000000 values");
  // empty when none. A refused parse leaves value null.
  std::string refusal;
  // Values nested deeper than maxDepth are not built: each is replaced by a discarded value,
  // so the reader of the record around it can skip that record alone (holdsCutValue).
  std::int64_t cutValues = 0;
  std::string cutReason;  // "is nested more than 64 levels deep" when cutValues > 0
  bool ok() const { return !syntaxError && refusal.empty(); }
};

BoundedJson parseBoundedJson(std::string_view text, const JsonLimits& limits = {});

// The bounded parse as a throwing call: the parser's parse_error for a text that is no JSON, a
// parse_error naming the limit for a refused one (what names the text: "the answer"). Cut
// values stay in the result for the reader of each record to find.
nlohmann::ordered_json parseBoundedJsonOrThrow(std::string_view text, const std::string& what,
                                               const JsonLimits& limits = {});

// Whether the value holds a part that a bounded parse cut for its depth.
bool holdsCutValue(const nlohmann::ordered_json& value);

// The reason a bounded parse gives for cut values.
std::string tooDeepReason(int maxDepth);

}  // namespace velmora

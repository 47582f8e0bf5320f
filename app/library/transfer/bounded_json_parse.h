#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

// What one parse may build. Outside input is refused once it would build more than this,
// so memory stays within a small multiple of the text's size whatever the text holds.
struct JsonParseLimits {
  int maxDepth = 32;
  std::int64_t maxValues = 1'000'000;
  std::int64_t maxStringBytes = 48LL * 1024 * 1024;
  // Elements of the list under this top-level key (none when empty), counted on their own.
  std::string countedListKey;
  std::int64_t maxListElements = 0;
  std::string listElementsName;  // "nodes": for the reason
};

struct BoundedJsonParse {
  nlohmann::ordered_json value;
  bool syntaxError = false;
  std::string refusal;  // the limit that stopped the parse, as a plain reason; empty when none
  bool ok() const { return !syntaxError && refusal.empty(); }
};

BoundedJsonParse parseBoundedJson(std::string_view text, const JsonParseLimits& limits);

}  // namespace velmora

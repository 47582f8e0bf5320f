#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/model/presence/presence_geometry.h"

namespace velmora {

// Live messages keep their keys in the order they were written: "type" goes first.
using PresenceJson = nlohmann::ordered_json;

// A key of a live message holds a value of the wrong kind; the whole message is dropped.
class MalformedPresence : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Readers of one key of a message object. A missing key or null gives none; a value of another
// kind throws MalformedPresence.
std::optional<std::string> presenceText(const PresenceJson& object, const char* key);
std::optional<double> presenceNumber(const PresenceJson& object, const char* key);
// A number cut to a whole one; a number beyond the 64-bit range is malformed too.
std::optional<std::int64_t> presenceWholeNumber(const PresenceJson& object, const char* key);
// A list of texts; missing or null gives an empty list.
std::vector<std::string> presenceTexts(const PresenceJson& object, const char* key);

// The rectangle {"x", "y", "w", "h"}; none unless the value is an object with four numbers.
std::optional<PresenceRect> rectFromJson(const PresenceJson& value);

// Where a client points and what it sees: "x" and "y" at the level of the object (a point only
// when both are there) and "viewport", an object or null, with its "zoom" (1 when missing).
struct PresencePointer {
  std::optional<PresencePoint> point;
  std::optional<PresenceRect> viewport;
  double zoom = 1;
};
PresencePointer pointerFromJson(const PresenceJson& object);
PresenceJson rectToJson(const PresenceRect& rect);

}  // namespace velmora

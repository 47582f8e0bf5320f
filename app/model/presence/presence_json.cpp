/*
 * Reads typed values out of live messages and writes rectangles back. The key readers share one
 * lookup that folds missing and null together, then check the kind and throw MalformedPresence
 * through one helper. rectFromJson is the lenient exception and answers none instead of throwing.
 */
#include "app/model/presence/presence_json.h"

#include <cmath>

namespace velmora {
namespace {

// The pointer refers into the object, so it is valid only while that object lives unchanged.
const PresenceJson* presenceValueAt(const PresenceJson& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

[[noreturn]] void throwMalformedKey(const char* key) {
  throw MalformedPresence(std::string("The live message's \"") + key + "\" has the wrong kind.");
}

}  // namespace

std::optional<std::string> presenceText(const PresenceJson& object, const char* key) {
  const PresenceJson* value = presenceValueAt(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throwMalformedKey(key);
  return value->get<std::string>();
}

std::optional<double> presenceNumber(const PresenceJson& object, const char* key) {
  const PresenceJson* value = presenceValueAt(object, key);
  if (!value) return std::nullopt;
  if (!value->is_number()) throwMalformedKey(key);
  return value->get<double>();
}

std::optional<std::int64_t> presenceWholeNumber(const PresenceJson& object, const char* key) {
  const PresenceJson* value = presenceValueAt(object, key);
  if (!value) return std::nullopt;
  // Integers skip the way through double, which would round ids above 2^53.
  if (value->is_number_integer()) return value->get<std::int64_t>();
  if (!value->is_number()) throwMalformedKey(key);
  // Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. The negated range test below also rejects
  // NaN, for which both comparisons are false.
  const double cut = std::trunc(value->get<double>());
  // Casting a double outside the range is undefined; such an id or index is nonsense anyway.
  if (!(cut >= -9.2e18 && cut <= 9.2e18)) throwMalformedKey(key);
  return static_cast<std::int64_t>(cut);
}

std::vector<std::string> presenceTexts(const PresenceJson& object, const char* key) {
  std::vector<std::string> texts;
  const PresenceJson* value = presenceValueAt(object, key);
  if (!value) return texts;
  if (!value->is_array()) throwMalformedKey(key);
  for (const PresenceJson& item : *value) {
    // One item that is not a text, null included, rejects the whole list rather than being
    // skipped.
    if (!item.is_string()) throwMalformedKey(key);
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

std::optional<PresenceRect> rectFromJson(const PresenceJson& value) {
  if (!value.is_object()) return std::nullopt;
  double parts[4];
  const char* keys[4] = {"x", "y", "w", "h"};
  for (int i = 0; i < 4; ++i) {
    const auto found = value.find(keys[i]);
    if (found == value.end() || !found->is_number()) return std::nullopt;
    parts[i] = found->get<double>();
  }
  return PresenceRect{parts[0], parts[1], parts[2], parts[3]};
}

// Half a point counts as none: "x" without "y" leaves the point empty. The zoom does not depend on
// the rectangle, so a viewport of just {"zoom": 2} gives no viewport but zoom 2. With a missing or
// null viewport the zoom stays 1.
PresencePointer pointerFromJson(const PresenceJson& object) {
  PresencePointer pointer;
  const std::optional<double> x = presenceNumber(object, "x");
  const std::optional<double> y = presenceNumber(object, "y");
  if (x && y) pointer.point = PresencePoint{*x, *y};
  if (const PresenceJson* viewport = presenceValueAt(object, "viewport")) {
    if (!viewport->is_object()) throwMalformedKey("viewport");
    pointer.viewport = rectFromJson(*viewport);
    pointer.zoom = presenceNumber(*viewport, "zoom").value_or(1);
  }
  return pointer;
}

// Width and height travel as "w" and "h", the keys rectFromJson reads. The zoom is not part of the
// result, although pointerFromJson looks for it inside the viewport object.
PresenceJson rectToJson(const PresenceRect& rect) {
  return PresenceJson{{"x", rect.x}, {"y", rect.y}, {"w", rect.width}, {"h", rect.height}};
}

}  // namespace velmora

/*
 * Carries a draft to a message object and back. An empty field is written as null, and the readers
 * treat null like a missing key, so empty fields come back empty.
 */
#include "app/model/presence/item_draft.h"

namespace velmora {
namespace {

template <class T>
PresenceJson jsonOrNull(const std::optional<T>& value) {
  return value ? PresenceJson(*value) : PresenceJson(nullptr);
}

}  // namespace

// Assignment order is key order in this JSON type, so moving a line changes the message.
PresenceJson itemDraftToJson(const ItemDraft& draft) {
  PresenceJson json = PresenceJson::object();
  json["itemId"] = draft.itemId;
  json["x"] = jsonOrNull(draft.x);
  json["y"] = jsonOrNull(draft.y);
  json["width"] = jsonOrNull(draft.width);
  json["height"] = jsonOrNull(draft.height);
  json["rotation"] = jsonOrNull(draft.rotation);
  json["columnId"] = jsonOrNull(draft.columnId);
  json["index"] = jsonOrNull(draft.index);
  json["colorIndex"] = jsonOrNull(draft.colorIndex);
  json["fillColorIndex"] = jsonOrNull(draft.fillColorIndex);
  return json;
}

// A missing item id becomes an empty text, while a value of the wrong kind throws
// MalformedPresence and no draft results. The initialisers follow the struct's declaration order,
// as the language requires, which differs from the order of the written keys.
ItemDraft itemDraftFromJson(const PresenceJson& message) {
  return ItemDraft{.itemId = presenceText(message, "itemId").value_or(""),
                   .x = presenceNumber(message, "x"),
                   .y = presenceNumber(message, "y"),
                   .width = presenceNumber(message, "width"),
                   .height = presenceNumber(message, "height"),
                   .rotation = presenceNumber(message, "rotation"),
                   .colorIndex = presenceWholeNumber(message, "colorIndex"),
                   .fillColorIndex = presenceWholeNumber(message, "fillColorIndex"),
                   .columnId = presenceText(message, "columnId"),
                   .index = presenceWholeNumber(message, "index")};
}

}  // namespace velmora

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/model/presence/presence_json.h"

namespace velmora {

// A placement of an item that a member is moving or changing. The canvas fills position, size,
// rotation and colours of a node, the boards the column and index of a card.
struct ItemDraft {
  std::string itemId;
  std::optional<double> x{};
  std::optional<double> y{};
  std::optional<double> width{};
  std::optional<double> height{};
  std::optional<double> rotation{};
  std::optional<std::int64_t> colorIndex{};
  std::optional<std::int64_t> fillColorIndex{};
  std::optional<std::string> columnId{};
  std::optional<std::int64_t> index{};

  // A draft without placement or colour ends the item's draft at the other clients. The index
  // alone is no placement: it means nothing without a column.
  bool endsDraft() const {
    return !x && !y && !width && !height && !rotation && !colorIndex && !fillColorIndex && !columnId;
  }
  friend bool operator==(const ItemDraft&, const ItemDraft&) = default;
};

// All ten keys, "itemId" first and null for an empty field, in the order the peers expect.
PresenceJson itemDraftToJson(const ItemDraft& draft);
// The draft keys at the top level of a message; a missing key leaves the field empty.
ItemDraft itemDraftFromJson(const PresenceJson& message);

}  // namespace velmora

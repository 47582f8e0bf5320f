#pragma once

#include <optional>
#include <string>

#include "app/model/presence/presence_json.h"

namespace velmora {

// A connection that a member is drawing on a canvas: from a side of a node to the loose end
// (x, y in canvas units), and to the node and side under that end when there is one. Sides are
// names.
struct LinkDraft {
  std::string fromId;
  std::string side;
  double x = 0;
  double y = 0;
  std::optional<std::string> targetId{};
  std::optional<std::string> targetSide{};
  friend bool operator==(const LinkDraft&, const LinkDraft&) = default;
};

// "fromId", "side", "x", "y", "targetId", "targetSide", null for an empty target.
PresenceJson linkDraftToJson(const LinkDraft& draft);
// The link keys at the top level of a message; a missing side is "right", a missing end 0.
LinkDraft linkDraftFromJson(const PresenceJson& message);

}  // namespace velmora

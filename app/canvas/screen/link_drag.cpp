/*
 * Holds one connection drag: begin sets source and pointer, moveTo and snapTo follow the pointer,
 * clear ends it.
 */
#include "app/canvas/screen/link_drag.h"

namespace velmora {

// Leaves active_ as it is; a press becomes a drag only through setActive.
void LinkDrag::begin(const std::string& sourceId, ConnectionSide side, const QPointF& point) {
  assign(sourceId_, sourceId);
  assign(sourceSide_, side);
  assign(point_, point);
}

void LinkDrag::moveTo(const QPointF& point) { assign(point_, point); }

void LinkDrag::setActive(bool active) { assign(active_, active); }

void LinkDrag::snapTo(const std::optional<Anchor>& target) {
  assign(snapTarget_, target);
  if (target) assign(targetCandidate_, target);
}

void LinkDrag::clear() {
  assign(sourceId_, std::nullopt);
  assign(sourceSide_, std::nullopt);
  assign(point_, std::nullopt);
  assign(snapTarget_, std::nullopt);
  assign(active_, false);
}

}  // namespace velmora

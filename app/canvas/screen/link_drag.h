#pragma once

#include <optional>
#include <string>
#include <utility>

#include <QPointF>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// A connection drawn from a node's anchor: its source, the pointer (screen) it follows, whether
// it went far enough to count as a drag, and the anchor it snaps to. The last snapped anchor
// stays as the candidate after the snap is left; the last draft sent to peers stays as well.
class LinkDrag : public CanvasStateGroup {
 public:
  using Anchor = std::pair<std::string, ConnectionSide>;
  using CanvasStateGroup::CanvasStateGroup;

  bool active() const { return active_; }
  const std::optional<std::string>& sourceId() const { return sourceId_; }
  const std::optional<ConnectionSide>& sourceSide() const { return sourceSide_; }
  const std::optional<QPointF>& point() const { return point_; }
  const std::optional<Anchor>& snapTarget() const { return snapTarget_; }
  const std::optional<Anchor>& targetCandidate() const { return targetCandidate_; }
  const std::optional<std::string>& lastDraftText() const { return lastDraftText_; }

  void begin(const std::string& sourceId, ConnectionSide side, const QPointF& point);
  void moveTo(const QPointF& point);
  void setActive(bool active);
  void snapTo(const std::optional<Anchor>& target);
  // Ends the drag: no source, pointer, snap, not active.
  void clear();
  // What was last sent to peers about the drag; no change of what the canvas shows.
  void rememberDraftText(std::string text) { lastDraftText_ = std::move(text); }

 private:
  bool active_ = false;
  std::optional<std::string> sourceId_;
  std::optional<ConnectionSide> sourceSide_;
  std::optional<QPointF> point_;
  std::optional<Anchor> snapTarget_;
  std::optional<Anchor> targetCandidate_;
  std::optional<std::string> lastDraftText_;
};

}  // namespace velmora

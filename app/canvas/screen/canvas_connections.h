#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/painters/connection_geometry.h"
#include "app/canvas/painters/connection_index.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

class BrainstormCanvasState;
class StateContainer;

// The connections of the shown brainstorm as the user makes and changes them: the drag from a
// node's side anchor to another node's anchor (or to empty canvas, which creates a connected
// node), its live preview for team members, and the delete and colour commands of the selected
// connection. Positions are screen points of the canvas area.
class CanvasConnections {
 public:
  // A release this far (px) from the press, away from every anchor, makes a connected node.
  static constexpr double kNewNodeDistance = 40;
  // The drag is drawn and tested against anchors only once it moved this far (px).
  static constexpr double kDragThreshold = 6;

  CanvasConnections(StateContainer& container, BrainstormCanvasState& state);

  // The selected brainstorm's nodes with other members' in-flight placements applied.
  std::vector<MindMapNode> brainstormNodes() const;
  std::optional<ConnectionRoute> hitConnection(const QPointF& p) const;
  // The connections of brainstormNodes() as the page last built them, or null while the page
  // has not taken the latest change yet; the hover test then reads the nodes itself.
  void setShownIndex(std::function<const ConnectionIndex*()> shown) { shownIndex_ = std::move(shown); }
  // The shown index while its list is the brainstorm's nodes as stored (no member's draft on
  // them), or null.
  void setStoredIndex(std::function<const ConnectionIndex*()> stored) { storedIndex_ = std::move(stored); }

  // From the node views' side anchors.
  void onAnchorPressed(const std::string& nodeId, ConnectionSide side);
  void onAnchorDrop(const std::string& nodeId, ConnectionSide side);

  // Every pressed move while a drag has a source.
  void updateConnectionDrag(const QPointF& p);
  // Tells team members about the drag when its key changed; also after every build, so the end
  // of a drag goes out once its fields are cleared.
  void refreshLinkDraft();
  // The release of a drag at p: connects to the anchor there, or creates a connected node when
  // the pointer went far enough, or cancels.
  void releaseConnectionDrag(const QPointF& p);
  void finishConnectionDrag(const std::optional<std::string>& targetId,
                            const std::optional<ConnectionSide>& targetSide);
  void clearConnectionDrag();

  // Removes every entry of the selected connection (whatever its colour) from its source node.
  void deleteSelectedConnection();
  // Gives every entry of the selected connection the colour; below 0 removes the colour part.
  void setConnectionColor(std::int64_t colorIndex);

 private:
  std::optional<MindMapNode> heldNode(const std::string& id) const;
  void connectToNewNode(const MindMapNode& source, ConnectionSide sourceSide);

  StateContainer& container_;
  BrainstormCanvasState& state_;
  std::function<const ConnectionIndex*()> shownIndex_;
  std::function<const ConnectionIndex*()> storedIndex_;
};

}  // namespace velmora

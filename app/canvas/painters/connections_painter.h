#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/nodes/node_geometry.h"
#include "app/data/records/mind_map_node.h"
#include "app/sync/presence/presence_state.h"

class QPainter;

namespace velmora {

// A connection that another member is drawing, in that member's colour.
struct PeerLinkDraft {
  QColor color{};
  LinkDraft draft{};
  friend bool operator==(const PeerLinkDraft&, const PeerLinkDraft&) = default;
};

// Every connection of the open brainstorm in view pixels: the sided connections of each node's
// `connections`, the plain links of its `connectedTo`, the connection the user is drawing and
// those other members are drawing. Lists are compared by identity: a new list is a change.
struct ConnectionsPainter {
  std::shared_ptr<const std::vector<MindMapNode>> nodes{};
  QPointF viewOffset{};
  double zoom = 1;
  std::optional<std::string> draftSource{};
  std::optional<ConnectionSide> draftSourceSide{};
  std::optional<QPointF> draftPoint{};
  std::optional<std::string> draftTarget{};
  std::optional<ConnectionSide> draftTargetSide{};
  double connectionSnap = 0;
  std::optional<ConnectionRoute> selectedConnection{};
  std::optional<ConnectionRoute> hoveredConnection{};
  QColor accentColor{};
  QColor lineColor{};
  // Boxes of nodes a local gesture moves right now, read when painting (it changes without a
  // new painter); may be null.
  const std::map<std::string, NodeBox>* liveNodeRects = nullptr;
  std::shared_ptr<const std::vector<PeerLinkDraft>> peerDrafts{};

  void paint(QPainter& painter, const QSizeF& size) const;
  bool connectionsNeedRepaint(const ConnectionsPainter& old) const;
};

}  // namespace velmora

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/nodes/node_geometry.h"
#include "app/canvas/painters/connection_index.h"
#include "app/data/records/mind_map_node.h"
#include "app/model/presence/presence_state.h"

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
  // Which of the connections a layer paints: all, or split in two layers so that a gesture
  // repaints only what it moves: the settled ones (every link but those of the nodes a gesture
  // moves) and the moving ones (those links, the connection being drawn, other members' drafts).
  enum class Part { all, settled, moving };

  Part part = Part::all;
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
  // The connections of `nodes` read once; one made for another list (or none) is made anew for
  // the frame.
  std::shared_ptr<const ConnectionIndex> index{};

  void paint(QPainter& painter, const QSizeF& size) const;
  // Only the curves that reach into `exposed` (view pixels) are stroked; the others would leave
  // no pixel inside it.
  void paint(QPainter& painter, const QSizeF& size, const std::optional<QRectF>& exposed) const;
  // A pan by whole pixels alone needs no repaint: the view moves the painted picture and paints
  // only the strip that comes into view.
  bool connectionsNeedRepaint(const ConnectionsPainter& old) const;
  // The view pixels the curves touching the nodes would paint at most, with boxes as now.
  QRectF reachOfNodes(const std::vector<std::string>& ids) const;
  // The same with the nodes where the list has them, not where a gesture moves them.
  QRectF settledReachOfNodes(const std::vector<std::string>& ids) const;
  // Where the picture differs from the old painter's, in canvas units, when that is less than
  // the whole layer: with the same view and colours and at most a few nodes changed in place,
  // where the curves of those nodes, the drafts and the hovered or selected connection were and
  // are. None: the whole layer.
  std::optional<QRectF> changedArea(const ConnectionsPainter& old) const;

 private:
  // The ids of the nodes that differ from the old painter's when the lists hold the same nodes
  // in the same order and only a few of them changed; none otherwise.
  std::optional<std::vector<std::string>> fewChangedNodes(const ConnectionsPainter& old) const;
  // The same view (but for a whole-pixel pan), part and colours.
  bool sameViewOfOtherNodes(const ConnectionsPainter& old) const;
  // That, and the same list.
  bool sameView(const ConnectionsPainter& old) const;
  // That, and the same connection hovered and selected.
  bool sameLinks(const ConnectionsPainter& old) const;
};

}  // namespace velmora

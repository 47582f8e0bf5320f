#include "app/canvas/painters/connection_index.h"

#include <algorithm>

#include "app/canvas/painters/connection_geometry.h"

namespace velmora {

ConnectionIndex::ConnectionIndex(std::shared_ptr<const std::vector<MindMapNode>> list) : nodes(std::move(list)) {
  if (!nodes) return;
  const std::vector<MindMapNode>& all = *nodes;
  byId_.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) byId_.emplace(all[i].id(), i);
  linksOfNode.resize(all.size());
  auto add = [&](Link link) {
    linksOfNode[link.source].push_back(links.size());
    if (link.target != link.source) linksOfNode[link.target].push_back(links.size());
    links.push_back(link);
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (const std::string& text : all[i].connections()) {
      const std::optional<ConnectionEntry> entry = readConnectionEntry(text);
      if (!entry) continue;
      const std::optional<std::size_t> target = find(entry->targetId);
      if (!target) continue;
      add({.source = i, .target = *target, .sided = true, .fromSide = entry->fromSide, .toSide = entry->toSide,
           .colorIndex = entry->colorIndex});
    }
    for (const std::string& id : all[i].connectedTo()) {
      if (const std::optional<std::size_t> target = find(id)) add({.source = i, .target = *target});
    }
  }
}

std::optional<std::size_t> ConnectionIndex::find(std::string_view id) const {
  const auto found = byId_.find(id);
  if (found == byId_.end()) return std::nullopt;
  return found->second;
}

std::optional<ConnectionRoute> hitConnection(const QPointF& p, const ConnectionIndex& index, double zoom,
                                             const QPointF& offset) {
  if (!index.nodes) return std::nullopt;
  const std::vector<MindMapNode>& nodes = *index.nodes;
  for (const ConnectionIndex::Link& link : index.links) {
    if (!link.sided) continue;
    const MindMapNode& source = nodes[link.source];
    const MindMapNode& target = nodes[link.target];
    const QPointF start = connectionAnchor(source, link.fromSide, zoom, offset);
    const QPointF end = connectionAnchor(target, link.toSide, zoom, offset);
    // The curve's samples lie inside the box of its four points: a point 8 px outside it is near
    // none of them.
    const ConnectionCurve curve = connectionCurve(start, link.fromSide, end, link.toSide, zoom);
    const double left = std::min({curve.start.x(), curve.c1.x(), curve.c2.x(), curve.end.x()}) - 8;
    const double right = std::max({curve.start.x(), curve.c1.x(), curve.c2.x(), curve.end.x()}) + 8;
    const double top = std::min({curve.start.y(), curve.c1.y(), curve.c2.y(), curve.end.y()}) - 8;
    const double bottom = std::max({curve.start.y(), curve.c1.y(), curve.c2.y(), curve.end.y()}) + 8;
    if (p.x() < left || p.x() > right || p.y() < top || p.y() > bottom) continue;
    if (nearConnectionCurve(p, start, end, link.fromSide, link.toSide, zoom)) {
      return ConnectionRoute{source.id(), link.fromSide, target.id(), link.toSide};
    }
  }
  return std::nullopt;
}

}  // namespace velmora

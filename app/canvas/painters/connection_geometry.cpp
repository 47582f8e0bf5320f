/*
 * Turns the text entries stored on nodes into connections, lays a cubic curve between their two
 * nodes, and finds the anchor or curve a point hits. An entry is split and checked first; its
 * sides then give two anchor points, and those give the curve. Hit tests build the curve through
 * the same functions, so they need the zoom and offset used for drawing. Nothing is kept between
 * calls. Curve ends lie outside the turned node, while drop anchors lie on its unturned box, so
 * one cannot stand in for the other.
 */
#include "app/canvas/painters/connection_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora {

namespace {

// Empty parts are kept, so "a::left" gives "a", "" and "left", and an empty entry gives one empty
// part. The parts are views into the entry's text and must not outlive it.
std::vector<std::string_view> splitEntryParts(std::string_view entry) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = entry.find(':', start);
    if (colon == std::string_view::npos) {
      parts.push_back(entry.substr(start));
      return parts;
    }
    parts.push_back(entry.substr(start, colon - start));
    start = colon + 1;
  }
}

std::optional<std::int64_t> decimalInteger(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text has to be used up: "12x" stops early and fails, as does a number too large for
  // 64 bits. "-3" passes.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

double anchorDistance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

std::optional<ConnectionEntry> readConnectionEntry(std::string_view entry) {
  const std::vector<std::string_view> parts = splitEntryParts(entry);
  // Has to come before parts[1] and parts[2] are read.
  if (parts.size() < 3) return std::nullopt;
  const std::optional<ConnectionSide> from = sideFromName(parts[1]);
  const std::optional<ConnectionSide> to = sideFromName(parts[2]);
  if (!from || !to) return std::nullopt;
  ConnectionEntry read{.targetId = std::string(parts[0]), .fromSide = *from, .toSide = *to};
  // A bad colour does not cost the connection: "n7:right:left:blue" is read with −1.
  if (parts.size() >= 4) read.colorIndex = decimalInteger(parts[3]).value_or(-1);
  return read;
}

std::string connectionKey(const ConnectionRoute& route) {
  // The source node is not part of the key, so it tells connections apart only within one node's
  // list.
  return route.targetId + ":" + sideName(route.fromSide) + ":" + sideName(route.toSide);
}

std::string entryKey(std::string_view entry) {
  const std::vector<std::string_view> parts = splitEntryParts(entry);
  if (parts.size() < 3) return std::string(entry);
  // Side names are not checked here, so "a:b:c:4" gives "a:b:c" although readConnectionEntry
  // refuses it.
  return std::string(parts[0]) + ":" + std::string(parts[1]) + ":" + std::string(parts[2]);
}

QPointF connectionAnchor(const MindMapNode& node, ConnectionSide side, double zoom, const QPointF& offset) {
  const double halfW = node.width() * zoom / 2;
  const double halfH = node.height() * zoom / 2;
  const QPointF centre(node.x() * zoom + offset.x() + halfW, node.y() * zoom + offset.y() + halfH);
  const double outside = 10 * zoom;
  // The offset from the centre before turning. For a 100 × 40 node at the origin, with zoom 2 and
  // no view offset, the centre is (100, 40) and the right side gives (120, 0), so the anchor is
  // (220, 40).
  QPointF d;
  switch (side) {
    case ConnectionSide::top: d = {0, -halfH - outside}; break;
    case ConnectionSide::right: d = {halfW + outside, 0}; break;
    case ConnectionSide::bottom: d = {0, halfH + outside}; break;
    case ConnectionSide::left: d = {-halfW - outside, 0}; break;
  }
  // The rotation is in radians. A quarter turn takes (120, 0) to (0, 120), which is downwards on
  // screen.
  const double c = std::cos(node.rotation());
  const double s = std::sin(node.rotation());
  return centre + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
}

QPointF sideHandlePoint(const QPointF& p, ConnectionSide side, double length) {
  return p + sideDirection(side) * length;
}

ConnectionCurve connectionCurve(const QPointF& start, ConnectionSide startSide, const QPointF& end,
                                ConnectionSide endSide, double zoom) {
  // At zoom 1, ends 300 apart get handles of 120; ends 100 apart would get 40 and are raised to
  // 60, so short connections still leave their side visibly.
  const double handle = std::max(0.4 * anchorDistance(start, end), 60 * zoom);
  return {start, sideHandlePoint(start, startSide, handle), sideHandlePoint(end, endSide, handle), end};
}

QPointF connectionCurvePoint(const ConnectionCurve& curve, double t) {
  const double u = 1 - t;
  return curve.start * (u * u * u) + curve.c1 * (3 * u * u * t) + curve.c2 * (3 * u * t * t) + curve.end * (t * t * t);
}

ConnectionCurve connectionCurvePart(const ConnectionCurve& curve, double t0, double t1) {
  auto lerp = [](const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; };
  // De Casteljau: the head [0, t1] of the curve, then the tail of that head from t0 on.
  ConnectionCurve part = curve;
  if (t1 < 1) {
    const QPointF p01 = lerp(part.start, part.c1, t1);
    const QPointF p12 = lerp(part.c1, part.c2, t1);
    const QPointF p23 = lerp(part.c2, part.end, t1);
    const QPointF p012 = lerp(p01, p12, t1);
    part = {part.start, p01, p012, lerp(p012, lerp(p12, p23, t1), t1)};
  }
  if (t0 > 0) {
    // After the first cut the head runs from 0 to 1 again, so t0 has to be rescaled: for the part
    // 0.25 to 0.5 the second cut is at 0.5. With t0 < t1 the divisor is above zero.
    const double t = t0 / t1;
    const QPointF p01 = lerp(part.start, part.c1, t);
    const QPointF p12 = lerp(part.c1, part.c2, t);
    const QPointF p23 = lerp(part.c2, part.end, t);
    const QPointF p123 = lerp(p12, p23, t);
    part = {lerp(lerp(p01, p12, t), p123, t), p123, p23, part.end};
  }
  return part;
}

QRectF connectionCurveHull(const ConnectionCurve& curve) {
  const double left = std::min({curve.start.x(), curve.c1.x(), curve.c2.x(), curve.end.x()});
  const double right = std::max({curve.start.x(), curve.c1.x(), curve.c2.x(), curve.end.x()});
  const double top = std::min({curve.start.y(), curve.c1.y(), curve.c2.y(), curve.end.y()});
  const double bottom = std::max({curve.start.y(), curve.c1.y(), curve.c2.y(), curve.end.y()});
  // A straight level curve gives a box of height 0, which QRectF counts as empty, so overlap tests
  // have to let touching edges count.
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool nearConnectionCurve(const QPointF& p, const QPointF& start, const QPointF& end, ConnectionSide startSide,
                         ConnectionSide endSide, double zoom) {
  const ConnectionCurve curve = connectionCurve(start, startSide, end, endSide, zoom);
  for (int j = 0; j <= 20; ++j) {
    // The distance is in view pixels and does not grow with the zoom.
    if (anchorDistance(connectionCurvePoint(curve, j / 20.0), p) < 8) return true;
  }
  return false;
}

std::optional<NodeAnchor> hitAnchor(const QPointF& p, const std::vector<MindMapNode>& nodes, double zoom,
                                    const QPointF& offset, const std::optional<std::string>& skipId) {
  for (const MindMapNode& node : nodes) {
    if (skipId && node.id() == *skipId) continue;
    // Where nodes overlap, the earlier one in the list wins, not the one with the nearer anchor.
    if (const std::optional<ConnectionSide> side = anchorNear(p, node, zoom, offset)) return NodeAnchor{node.id(), *side};
  }
  return std::nullopt;
}

std::optional<ConnectionSide> anchorNear(const QPointF& p, const MindMapNode& node, double zoom, const QPointF& offset) {
  const double left = node.x() * zoom + offset.x();
  const double top = node.y() * zoom + offset.y();
  const double w = node.width() * zoom;
  const double h = node.height() * zoom;
  for (const ConnectionSide side : kConnectionSides) {
    QPointF anchor;
    switch (side) {
      case ConnectionSide::top: anchor = {left + w / 2, top}; break;
      case ConnectionSide::right: anchor = {left + w, top + h / 2}; break;
      case ConnectionSide::bottom: anchor = {left + w / 2, top + h}; break;
      case ConnectionSide::left: anchor = {left, top + h / 2}; break;
    }
    // The first side in reach is taken, even if a later one is nearer: on a 40 × 40 box at the
    // origin, (30, 20) is about 22 from the top anchor and gives top, though the right one is 10
    // away.
    if (anchorDistance(anchor, p) <= kAnchorHitReach) return side;
  }
  return std::nullopt;
}

std::optional<ConnectionRoute> hitConnection(const QPointF& p, const std::vector<MindMapNode>& nodes, double zoom,
                                             const QPointF& offset) {
  for (const MindMapNode& node : nodes) {
    for (const std::string& text : node.connections()) {
      const std::optional<ConnectionEntry> entry = readConnectionEntry(text);
      if (!entry) continue;
      const MindMapNode* target = findNodeById(nodes, entry->targetId);
      // An entry may name a node that is not in the list; it has no curve and cannot be hit.
      if (!target) continue;
      if (nearConnectionCurve(p, connectionAnchor(node, entry->fromSide, zoom, offset),
                              connectionAnchor(*target, entry->toSide, zoom, offset), entry->fromSide,
                              entry->toSide, zoom)) {
        return ConnectionRoute{node.id(), entry->fromSide, entry->targetId, entry->toSide};
      }
    }
  }
  return std::nullopt;
}

ConnectionSide sideFacing(const QPointF& point, const QSizeF& halfSizes, const QPointF& other) {
  // Measuring in half sizes makes the box's diagonals the borders between sides. With half sizes
  // 100 × 20, a point 60 across and 30 down gives 0.6 and 1.5, so bottom. Both half sizes must be
  // above zero; ties go to left or right.
  const double nx = (other.x() - point.x()) / halfSizes.width();
  const double ny = (other.y() - point.y()) / halfSizes.height();
  if (std::abs(nx) >= std::abs(ny)) return nx >= 0 ? ConnectionSide::right : ConnectionSide::left;
  return ny >= 0 ? ConnectionSide::bottom : ConnectionSide::top;
}

const MindMapNode* findNodeById(const std::vector<MindMapNode>& nodes, std::string_view id) {
  for (const MindMapNode& node : nodes) {
    // The pointer leads into the caller's vector and is good only until that vector changes.
    if (node.id() == id) return &node;
  }
  return nullptr;
}

}  // namespace velmora

#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "app/canvas/painters/pen_geometry.h"
#include "app/data/records/mind_map_node.h"

class QPainter;

namespace velmora {

// A shape recognised in a freshly drawn stroke: its kind and the points that draw it.
struct RecognizedShape {
  StiftForm kind = StiftForm::kurve;
  std::vector<QPointF> points{};
  bool closed = false;
};

// The stroke turning into its recognised shape: point i goes from source[i] to target[i].
struct ShapeMorph {
  std::shared_ptr<const RecognizedShape> shape{};
  std::vector<QPointF> sourcePoints{};
  std::vector<QPointF> targetPoints{};
  double progress = 0;
};

// A pen stroke as read from its node: its points in canvas units and the box of what it draws.
struct PenStrokeShape {
  std::vector<QPointF> points;
  QRectF reach;
};
// The shapes of the pen nodes, in their order.
std::vector<PenStrokeShape> penStrokeShapes(const std::vector<MindMapNode>& penNodes);

// The pen strokes of the open brainstorm, the stroke being drawn or morphed, the handles of a
// selected free curve and the pen or eraser cursor, in view pixels. Points are canvas units.
struct StrokesPainter {
  std::shared_ptr<const std::vector<MindMapNode>> penNodes{};
  // penStrokeShapes(*penNodes), read once while the strokes stay as they are; without them each
  // paint reads the nodes' point texts.
  std::shared_ptr<const std::vector<PenStrokeShape>> penShapes{};
  QPointF viewOffset{};
  double zoom = 1;
  std::shared_ptr<const std::set<std::string>> selection{};
  QColor accentColor{};
  std::vector<QPointF> handlePoints{};
  std::optional<std::string> editedCurveId{};
  QColor handleFill{};
  std::shared_ptr<const std::vector<QPointF>> liveStroke{};
  QColor penColor{};
  double penWidth = 3;
  std::optional<ShapeMorph> morph{};
  // The pointer while the pen is on, read when painting; may be null.
  const std::optional<QPointF>* penPointer = nullptr;
  QColor cursorColor{};
  // View pixels.
  double cursorRadius = 0;

  void paint(QPainter& painter, const QSizeF& size) const;
  // Only what reaches the exposed area (view pixels) is drawn; the pixels there are the same.
  void paint(QPainter& painter, const QSizeF& size, const std::optional<QRectF>& exposed) const;
  bool strokesNeedRepaint(const StrokesPainter& old) const;
  QPointF toViewPoint(const QPointF& p) const { return p * zoom + viewOffset; }
};

}  // namespace velmora

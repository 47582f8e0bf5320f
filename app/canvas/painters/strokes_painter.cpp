/*
 * Paints the pen layer: stored strokes with their selection outlines, then curve handles, the
 * cursor and, on top, the live stroke or its morph into a recognised shape. Points stay in canvas
 * units until they are drawn, when toViewPoint applies zoom and offset. penStrokeShapes prepares
 * points and reach per node so that paint can skip strokes outside the exposed area without
 * parsing text again. strokesNeedRepaint compares two painters to decide whether to paint anew.
 */
#include "app/canvas/painters/strokes_painter.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include "app/canvas/painters/painter_strokes.h"
#include "app/theme/color_rules.h"
#include "app/canvas/painters/view_scroll.h"

namespace velmora {

namespace {

// Quadratic pieces through the midpoints, so the drawn line is smooth without leaving the points.
QPainterPath smoothStrokePath(const std::vector<QPointF>& viewPoints) {
  QPainterPath path;
  if (viewPoints.empty()) return path;
  path.moveTo(viewPoints.front());
  if (viewPoints.size() == 2) {
    path.lineTo(viewPoints[1]);
    return path;
  }
  for (std::size_t i = 1; i + 1 < viewPoints.size(); ++i) {
    // Each inner point is the control point of a piece ending halfway to the next, so neighbouring
    // pieces meet with the same tangent. For p0 to p3 the pieces end at the midpoints of p1p2 and
    // p2p3, and a straight line then reaches p3.
    path.quadTo(viewPoints[i], (viewPoints[i] + viewPoints[i + 1]) / 2);
  }
  path.lineTo(viewPoints.back());
  return path;
}

// The box of the stroke's points and of what it draws through them: an arc bends away from its
// first three points.
QRectF strokeReach(const std::vector<QPointF>& points, StiftForm kind) {
  if (kind != StiftForm::bogen || points.size() < 3) return pointsBoundingBox(points);
  // The same 48 samples that paint draws. Smoothed pieces stay within the hull of their points, so
  // the box of the samples covers the drawn arc.
  std::vector<QPointF> all = arcThroughPoints(points[0], points[1], points[2], 48);
  all.insert(all.end(), points.begin(), points.end());
  return pointsBoundingBox(all);
}

}  // namespace

std::vector<PenStrokeShape> penStrokeShapes(const std::vector<MindMapNode>& penNodes) {
  std::vector<PenStrokeShape> shapes;
  shapes.reserve(penNodes.size());
  for (const MindMapNode& node : penNodes) {
    std::vector<QPointF> points = penStrokePoints(node);
    const QRectF reach = strokeReach(points, penKindOf(node));
    // Every node gets an entry, even one without readable points, because paint pairs nodes and
    // shapes by index. The reach has to be computed before the points are moved away.
    shapes.push_back({std::move(points), reach});
  }
  return shapes;
}

void StrokesPainter::paint(QPainter& painter, const QSizeF& size) const { paint(painter, size, std::nullopt); }

void StrokesPainter::paint(QPainter& painter, const QSizeF&, const std::optional<QRectF>& exposed) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Without this, the outlines and the cursor circle below would be filled with whatever brush the
  // caller had set.
  painter.setBrush(Qt::NoBrush);
  // Takes a copy, so the prepared shapes keep their canvas units.
  auto toView = [this](std::vector<QPointF> points) {
    for (QPointF& p : points) p = toViewPoint(p);
    return points;
  };
  auto drawPenShape = [&](const std::vector<QPointF>& canvasPoints, StiftForm kind, const QColor& color,
                          double width) {
    if (canvasPoints.size() < 2) return;
    const std::vector<QPointF> pts = toView(canvasPoints);
    const QPen pen = roundPen(color, width * zoom);
    QPainterPath path;
    switch (kind) {
      case StiftForm::linie:
        path.moveTo(pts.front());
        path.lineTo(pts.back());
        break;
      // The stroke may run in any direction: from (80, 60) to (20, 10) the raw rectangle is −60 ×
      // −50, normalized it is 60 × 50 at (20, 10).
      case StiftForm::ellipse: path.addEllipse(QRectF(pts.front(), pts.back()).normalized()); break;
      case StiftForm::rechteck: path.addRect(QRectF(pts.front(), pts.back()).normalized()); break;
      case StiftForm::dreieck:
      case StiftForm::vieleck:
        path.moveTo(pts.front());
        for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
        path.closeSubpath();
        break;
      case StiftForm::bogen:
        path = pts.size() >= 3 ? smoothStrokePath(toView(arcThroughPoints(canvasPoints[0], canvasPoints[1],
                                                                           canvasPoints[2], 48)))
                               : smoothStrokePath(pts);
        break;
      case StiftForm::kurve: path = smoothStrokePath(pts); break;
    }
    painter.strokePath(path, pen);
  };

  if (penNodes) {
    // Prepared shapes are used only if there is one for each node, which keeps shapes[i] in range.
    // Only the number is compared, so penShapes must be replaced together with penNodes.
    const bool shapesRead = penShapes && penShapes->size() == penNodes->size();
    // Named here so that the reference below has something to refer to for the whole loop; it
    // stays empty when the prepared shapes are used.
    const std::vector<PenStrokeShape> readNow = shapesRead ? std::vector<PenStrokeShape>() : penStrokeShapes(*penNodes);
    const std::vector<PenStrokeShape>& shapes = shapesRead ? *penShapes : readNow;
    for (std::size_t i = 0; i < penNodes->size(); ++i) {
      const MindMapNode& node = (*penNodes)[i];
      const std::vector<QPointF>& pts = shapes[i].points;
      if (pts.size() < 2) continue;
      // Half the pen, the selection's outline 6 px out and a pixel of antialiasing.
      const double margin = std::max(node.strokeWidth(), 2.0) * zoom / 2 + 8;
      const QRectF reach = QRectF(toViewPoint(shapes[i].reach.topLeft()), toViewPoint(shapes[i].reach.bottomRight()));
      // The margin also gives a perfectly flat stroke some area, since intersects is false for an
      // empty rectangle. A pen of 4 at zoom 2 gets 4 + 8 = 12 px.
      if (exposed && !exposed->intersects(reach.adjusted(-margin, -margin, margin, margin))) continue;
      QColor color = colorForIndex(node.colorIndex());
      color.setAlpha(255);
      drawPenShape(pts, penKindOf(node), color, node.strokeWidth() > 0 ? node.strokeWidth() : 2);
      // The curve being edited gets no outline. An unset editedCurveId differs from every id.
      if (selection && selection->contains(node.id()) && editedCurveId != node.id()) {
        const QRectF box = pointsBoundingBox(pts);
        const QRectF bounds = QRectF(toViewPoint(box.topLeft()), toViewPoint(box.bottomRight())).adjusted(-6, -6, 6, 6);
        painter.setPen(QPen(withOpacity(accentColor, 0.7), 1));
        painter.drawRoundedRect(bounds, 4, 4);
      }
    }
  }

  for (const QPointF& handle : handlePoints) {
    const QPointF v = toViewPoint(handle);
    QPainterPath square;
    // Handles are 12 px squares at any zoom, unlike the strokes, whose width scales.
    square.addRoundedRect(QRectF(v - QPointF(6, 6), v + QPointF(6, 6)), 2, 2);
    painter.fillPath(square, handleFill);
    painter.strokePath(square, QPen(accentColor, 2));
  }

  // Both the pointer and the optional it points to may be empty. A small radius is drawn as 3 px
  // to stay visible.
  if (penPointer && *penPointer && cursorRadius > 0) {
    const double radius = std::max(cursorRadius, 3.0);
    painter.setPen(QPen(withOpacity(cursorColor, 0.75), 1));
    painter.drawEllipse(toViewPoint(**penPointer), radius, radius);
  }

  // Without a morph the raw stroke is shown. From 0.999 on, the shape is drawn by its kind, so an
  // ellipse becomes a true ellipse rather than a curve through points.
  if (!morph) {
    if (liveStroke && liveStroke->size() >= 2) drawPenShape(*liveStroke, StiftForm::kurve, penColor, penWidth);
  } else if (morph->progress >= 0.999) {
    if (morph->shape) drawPenShape(morph->shape->points, morph->shape->kind, penColor, penWidth);
  } else {
    // Lists of unequal length are paired only as far as the shorter one reaches.
    const std::size_t count = std::min(morph->sourcePoints.size(), morph->targetPoints.size());
    std::vector<QPointF> frame;
    for (std::size_t i = 0; i < count; ++i) {
      // At progress 0.25 a point going from (10, 10) to (30, 50) is at (15, 20).
      frame.push_back(morph->sourcePoints[i] + (morph->targetPoints[i] - morph->sourcePoints[i]) * morph->progress);
    }
    if (frame.size() >= 2) {
      QPainterPath path = smoothStrokePath(toView(frame));
      if (morph->shape && morph->shape->closed) path.closeSubpath();
      painter.strokePath(path, roundPen(penColor, penWidth * zoom));
    }
  }
  painter.restore();
}

bool StrokesPainter::strokesNeedRepaint(const StrokesPainter& old) const {
  // has_value is compared first, so old.morph is dereferenced only when both painters have a
  // morph.
  const bool morphChanged = morph.has_value() != old.morph.has_value() ||
                            (morph && (morph->progress != old.morph->progress || morph->shape != old.morph->shape));
  // Nodes, selection and live stroke are compared by pointer, so new content has to come in a new
  // object.
  return penNodes != old.penNodes || !movesWithScroll(viewOffset, old.viewOffset) || zoom != old.zoom || liveStroke != old.liveStroke ||
         cursorRadius != old.cursorRadius || cursorColor != old.cursorColor || morphChanged ||
         selection != old.selection || handlePoints != old.handlePoints || editedCurveId != old.editedCurveId ||
         handleFill != old.handleFill;
}

}  // namespace velmora

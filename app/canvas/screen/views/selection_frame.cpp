/*
 * Draws the frame around the selected nodes and turns left-button drags into start, move or scale,
 * and end callbacks; it changes no node itself. The box is recomputed from inputs_ whenever it is
 * needed: frameBoxInScene serves bounds, shape and hit tests, and frameBoxOnScreen converts it to
 * view pixels for painting and for the scale centre. Scene values are returned as item
 * coordinates, so the item has to stay at the scene's origin, untransformed. A press chooses the
 * gesture, later moves report totals since that press, and both release and a lost mouse grab end
 * it through finish.
 */
#include "app/canvas/screen/views/selection_frame.h"

#include <algorithm>
#include <cmath>

#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/canvas/nodes/nodes_bounds.h"
#include "app/canvas/screen/multi_transform.h"
#include "app/theme/color_rules.h"

namespace velmora {

namespace {

double frameDistance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The order is clockwise from the top left. handleAt returns these indices and hoverMoveEvent
// picks the cursor from their parity, so reordering them would swap the cursors.
std::vector<QPointF> frameCorners(const QRectF& box) {
  return {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
}

}  // namespace

SelectionFrame::SelectionFrame(SelectionFrameCallbacks callbacks, ThemePalette palette)
    : callbacks_(std::move(callbacks)), palette_(std::move(palette)) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
}

void SelectionFrame::setInputs(SelectionFrameInputs inputs) {
  // Must run before inputs_ changes, because boundingRect depends on the nodes and the zoom and
  // the scene needs to know that the old bounds are about to become invalid. The gesture fields
  // are left alone, so new inputs can arrive in the middle of a drag.
  prepareGeometryChange();
  inputs_ = std::move(inputs);
  update();
}

void SelectionFrame::setPalette(const ThemePalette& palette) {
  if (palette == palette_) return;
  palette_ = palette;
  update();
}

QRectF SelectionFrame::frameBoxInScene() const {
  if (inputs_.nodes.empty()) return {};
  // Dividing by the zoom keeps the margin at 8 view pixels: 4 scene units at zoom 2, 16 at zoom
  // 0.5.
  const double margin = kMargin / inputs_.zoom;
  return nodesBounds(inputs_.nodes).adjusted(-margin, -margin, margin, margin);
}

QRectF SelectionFrame::frameBoxOnScreen() const {
  const QRectF box = frameBoxInScene();
  if (box.isNull()) return {};
  // Scene to view is scale first, then offset: at zoom 2 with offset (10, 0), scene point (5, 5)
  // lands on (20, 10).
  return QRectF(box.topLeft() * inputs_.zoom + inputs_.viewOffset, box.size() * inputs_.zoom);
}

QRectF SelectionFrame::boundingRect() const {
  const QRectF box = frameBoxInScene();
  if (box.isNull()) return {};
  // Handles reach 6 px outside, the label 24 px above.
  const double out = 30 / inputs_.zoom;
  return box.adjusted(-out, -out, out, out);
}

QPainterPath SelectionFrame::shape() const {
  QPainterPath path;
  const QRectF box = frameBoxInScene();
  if (box.isNull()) return path;
  path.addRect(box);
  // Half a handle is 6 view pixels, so 3 scene units at zoom 2. handleAt uses the same size, which
  // keeps the clickable shape and the hit test in step.
  const double half = kHandle / 2 / inputs_.zoom;
  for (const QPointF& corner : frameCorners(box)) path.addRect(QRectF(corner - QPointF(half, half), corner + QPointF(half, half)));
  // A quarter of each handle overlaps the box. The default odd-even rule would turn those overlaps
  // into holes that receive no mouse events.
  path.setFillRule(Qt::WindingFill);
  return path;
}

std::optional<int> SelectionFrame::handleAt(const QPointF& scenePoint) const {
  const QRectF box = frameBoxInScene();
  const double half = kHandle / 2 / inputs_.zoom;
  const std::vector<QPointF> corners = frameCorners(box);
  for (int i = 0; i < 4; ++i) {
    if (QRectF(corners[static_cast<std::size_t>(i)] - QPointF(half, half), corners[static_cast<std::size_t>(i)] + QPointF(half, half))
            .contains(scenePoint)) {
      return i;
    }
  }
  return std::nullopt;
}

void SelectionFrame::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF box = frameBoxOnScreen();
  if (box.isNull()) return;
  const QColor accent = resolveAccentColor(palette_);
  painter->save();
  // From here on coordinates are view pixels, which keeps line widths and text the same size at
  // every zoom. The save and restore pair gives the painter back with the transform it came with.
  painter->resetTransform();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(accent, 2));
  painter->drawRoundedRect(box, 4, 4);

  QFont font = painter->font();
  font.setPixelSize(10);
  font.setWeight(QFont::DemiBold);
  const QString label = QString::number(static_cast<qlonglong>(inputs_.nodes.size())) + QStringLiteral(" selected");
  const QFontMetricsF metrics(font);
  // The label is 18 high and starts 24 above the box, leaving a 6 px gap; the extra 12 of width is
  // 6 px of padding on each side.
  const QRectF labelBox(box.left(), box.top() - 24, metrics.horizontalAdvance(label) + 12, 18);
  painter->setPen(Qt::NoPen);
  painter->setBrush(accent);
  painter->drawRoundedRect(labelBox, 4, 4);
  painter->setFont(font);
  painter->setPen(contrastTextColor(accent));
  painter->drawText(labelBox, Qt::AlignCenter, label);

  // The palette's 4th colour rims the handles.
  painter->setPen(QPen(palette_.preset.surface, 2));
  painter->setBrush(accent);
  // The handles come last so that they cover the border at the corners. The offset of 6 is half of
  // kHandle and centres each one on its corner.
  for (const QPointF& corner : frameCorners(box)) {
    painter->drawRoundedRect(QRectF(corner - QPointF(6, 6), QSizeF(kHandle, kHandle)), 2, 2);
  }
  painter->restore();
}

void SelectionFrame::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
  const std::optional<int> handle = handleAt(event->scenePos());
  if (!handle) {
    unsetCursor();
  } else {
    // Even indices are top-left and bottom-right, which lie on the falling diagonal; odd ones are
    // top-right and bottom-left, on the rising one.
    setCursor(*handle % 2 == 0 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
  }
}

void SelectionFrame::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  const QPointF global = QPointF(event->screenPos());
  // Handles are tested before the inside because their inner quarters also lie within the box.
  if (handleAt(event->scenePos())) {
    const QRectF box = frameBoxOnScreen();
    // Leaving before onStart means no gesture flag is set, so no move or end callback follows.
    if (box.isEmpty()) return;
    if (callbacks_.onStart) callbacks_.onStart();
    scaling_ = true;
    // The frame's centre in global coordinates: the pointer's global position minus its view one.
    const QPointF viewPointer = event->scenePos() * inputs_.zoom + inputs_.viewOffset;
    // The difference is where the view's origin sits on the screen. With the pointer at view (300,
    // 150) and global (1300, 650) it is (1000, 500), so a box centre at view (200, 150) becomes
    // (1200, 650).
    scaleCentre_ = box.center() + (global - viewPointer);
    // The floor of 1 keeps the division in mouseMoveEvent away from zero when the press is on the
    // centre.
    startDistance_ = std::max(frameDistance(global, scaleCentre_), 1.0);
  } else if (!scaling_) {
    if (callbacks_.onStart) callbacks_.onStart();
    moving_ = true;
    // Global positions do not depend on the view's offset or zoom, so a view change during the
    // drag does not disturb the delta.
    moveStart_ = global;
  }
}

void SelectionFrame::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  const QPointF global = QPointF(event->screenPos());
  // The delta is the total since the press, in screen pixels and not divided by the zoom, so a
  // receiver must apply it to the starting positions rather than add it up.
  if (moving_ && callbacks_.onMove) callbacks_.onMove(global - moveStart_);
  // The factor is also a total: a press 100 px from the centre dragged out to 150 px gives 1.5,
  // and back at 100 px gives 1 again.
  if (scaling_ && callbacks_.onScale) callbacks_.onScale(frameDistance(global, scaleCentre_) / startDistance_);
}

void SelectionFrame::mouseReleaseEvent(QGraphicsSceneMouseEvent*) { finish(); }

bool SelectionFrame::sceneEvent(QEvent* event) {
  // The grab can be lost without a release, and the drag must still end then. After a normal
  // release this event arrives too, and the guard in finish makes that second call do nothing.
  if (event->type() == QEvent::UngrabMouse) finish();
  return QGraphicsObject::sceneEvent(event);
}

void SelectionFrame::finish() {
  if (!moving_ && !scaling_) return;
  // Both flags are cleared before onEnd, so the callback sees the gesture as over and cannot
  // trigger a second end.
  moving_ = false;
  scaling_ = false;
  if (callbacks_.onEnd) callbacks_.onEnd();
}

}  // namespace velmora

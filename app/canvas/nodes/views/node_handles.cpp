/*
 * Gives a node view three kinds of child controls: resize squares, rotation corners and side
 * anchors. They turn mouse and hover events into calls on the view and read the palette, hover and
 * target state back from it when they paint. A resize runs beginResize, resizeStep, then endResize
 * or cancelResize; a rotation runs beginRotation, rotationStep, endRotation; an anchor only
 * reports its press. Each control starts hidden, and the view places and shows it.
 */
#include "app/canvas/nodes/views/node_handles.h"

#include <cmath>
#include <numbers>

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "app/canvas/nodes/views/node_view.h"
#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {

Qt::CursorShape resizeCursor(ResizeHandleId id) {
  // Opposite handles pull along the same line and so share a cursor.
  switch (id) {
    case ResizeHandleId::topLeft:
    case ResizeHandleId::bottomRight: return Qt::SizeFDiagCursor;
    case ResizeHandleId::topRight:
    case ResizeHandleId::bottomLeft: return Qt::SizeBDiagCursor;
    case ResizeHandleId::top:
    case ResizeHandleId::bottom: return Qt::SizeVerCursor;
    case ResizeHandleId::left:
    case ResizeHandleId::right: return Qt::SizeHorCursor;
  }
  return Qt::ArrowCursor;
}

const icons::Icon& outwardArrow(ConnectionSide side) {
  switch (side) {
    case ConnectionSide::top: return icons::arrowUp;
    case ConnectionSide::right: return icons::arrowRight;
    case ConnectionSide::bottom: return icons::arrowDown;
    case ConnectionSide::left: return icons::arrowLeft;
  }
  return icons::arrowUp;
}

const QColor kTargetGreen(0x10, 0xB9, 0x81);

}  // namespace

// ---- resize ----

ResizeHandleItem::ResizeHandleItem(NodeView& view, ResizeHandleId id) : QGraphicsItem(&view), view_(view), id_(id) {
  setZValue(2);  // above the rotation handles where they overlap
  setCursor(resizeCursor(id));
  setAcceptedMouseButtons(Qt::LeftButton);
  setVisible(false);
}

QRectF ResizeHandleItem::boundingRect() const { return {0, 0, 10, 10}; }

void ResizeHandleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(resolveAccentColor(view_.palette()), 2));
  painter->setBrush(view_.palette().preset.panel);
  // Inset by 1 because the pen, 2 wide, reaches 1 beyond the path: the outline from 1 to 9 then
  // covers 0 to 10 and stays inside boundingRect().
  painter->drawRoundedRect(QRectF(1, 1, 8, 8), 2, 2);
}

void ResizeHandleItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  event->accept();
  active_ = true;
  lastScreen_ = event->screenPos();
  view_.beginResize();
}

void ResizeHandleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!active_) return;
  // Measured on the screen and divided by the zoom.
  const QPointF delta = (QPointF(event->screenPos()) - lastScreen_) / view_.inputs().zoom;
  // Each move sends only the step since the last one: screen x 100, 110, 130 at zoom 2 gives 5,
  // then 10.
  lastScreen_ = event->screenPos();
  view_.resizeStep(id_, delta.x(), delta.y());
}

void ResizeHandleItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
  if (!active_) return;
  // Cleared before endResize, so the ungrab that follows a normal release finds nothing to cancel.
  active_ = false;
  view_.endResize();
}

bool ResizeHandleItem::sceneEvent(QEvent* event) {
  // A grab lost without a release, for example when the item is hidden in the middle of a drag,
  // abandons the resize instead of finishing it.
  if (event->type() == QEvent::UngrabMouse && active_) {
    active_ = false;
    view_.cancelResize();
  }
  return QGraphicsItem::sceneEvent(event);
}

// ---- rotation ----

RotationHandleItem::RotationHandleItem(NodeView& view, int corner) : QGraphicsItem(&view), view_(view), corner_(corner) {
  setZValue(1);
  setCursor(Qt::OpenHandCursor);
  setAcceptHoverEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  setVisible(false);
}

QPointF RotationHandleItem::direction() const {
  // Even corners lie on the left, and 0 and 1 on top: corner 2 gives (-1, 1), the bottom left.
  return {corner_ % 2 == 0 ? -1.0 : 1.0, corner_ < 2 ? -1.0 : 1.0};
}

QRectF RotationHandleItem::boundingRect() const { return {0, 0, 28, 28}; }

void RotationHandleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  // While a corner is turning it alone shows, whatever is hovered; with none turning (activeCorner
  // below 0) the hovered one shows.
  const bool shown = view_.activeCorner() == corner_ || (view_.activeCorner() < 0 && view_.hoveredCorner() == corner_);
  if (!shown) return;
  const QPointF d = direction();
  painter->save();
  painter->translate(14, 14);
  // Turns the icon towards its corner: corner 1 points to (1, -1), which is -45°, and the added
  // quarter turn makes 45°.
  painter->rotate((std::atan2(d.y(), d.x()) + std::numbers::pi / 2) * 180 / std::numbers::pi);
  drawIcon(*painter, QRectF(-14, -14, 28, 28), icons::rotate, resolveAccentColor(view_.palette()), 18);
  painter->restore();
}

void RotationHandleItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  event->accept();
  view_.beginRotation(corner_, event->scenePos());
}

void RotationHandleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  view_.rotationStep(event->scenePos(), event->modifiers().testFlag(Qt::ShiftModifier));
}

void RotationHandleItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) { view_.endRotation(); }

bool RotationHandleItem::sceneEvent(QEvent* event) {
  // A normal turn reaches endRotation twice, from the release and from the ungrab after it, so
  // that method has to bear a call with no turn open.
  if (event->type() == QEvent::UngrabMouse) view_.endRotation();
  return QGraphicsItem::sceneEvent(event);
}

void RotationHandleItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) { view_.setHoveredCorner(corner_); }

void RotationHandleItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
  // Clears only its own mark, so that leaving this corner cannot wipe the hover of another.
  if (view_.hoveredCorner() == corner_) view_.setHoveredCorner(-1);
}

// ---- anchors ----

SideAnchorItem::SideAnchorItem(NodeView& view, ConnectionSide side) : QGraphicsItem(&view), view_(view), side_(side) {
  setZValue(3);
  setCursor(Qt::PointingHandCursor);
  setAcceptHoverEvents(true);
  setVisible(false);
}

QRectF SideAnchorItem::boundingRect() const { return {0, 0, 40, 40}; }

void SideAnchorItem::refresh() {
  const bool shown = view_.anchorVisible(side_);
  if (shown != isVisible()) setVisible(shown);
  // Repainted even when the visibility stays the same, since the hover or target state may have
  // changed the look.
  if (shown) update();
}

void SideAnchorItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const ThemePalette& palette = view_.palette();
  const bool target = view_.anchorIsTarget(side_);
  const bool possibleTarget = view_.anchorIsPossibleTarget();
  const bool hover = view_.hoveredSide() == side_;
  const double size = target || hover ? 20 : 14;
  // Centred on 20, the middle of the 40 × 40 box: size 14 spans 13 to 27, size 20 spans 10 to 30.
  const QRectF circle(20 - size / 2, 20 - size / 2, size, size);
  painter->setRenderHint(QPainter::Antialiasing);
  QColor fill = palette.preset.panel;
  QColor border = palette.preset.textSecondary;
  QColor iconColor = palette.preset.textSecondary;
  double iconSize = 9;
  const icons::Icon* icon = possibleTarget ? &icons::plus : &outwardArrow(side_);
  // Being the target outranks hover, so a hovered target still shows the green check. Hover in
  // turn replaces the plus of a possible target with the arrow.
  if (target) {
    fill = border = kTargetGreen;
    iconColor = palette.preset.card;
    iconSize = 12;
    icon = &icons::check;
  } else if (hover) {
    fill = border = palette.preset.textSecondary;
    iconColor = palette.preset.card;
    iconSize = 12;
    icon = &outwardArrow(side_);
  }
  painter->setPen(QPen(border, 2));
  painter->setBrush(fill);
  painter->drawEllipse(circle.adjusted(1, 1, -1, -1));
  drawIcon(*painter, circle, *icon, iconColor, iconSize);
}

void SideAnchorItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // The handles limit their accepted buttons, but an anchor does not; ignoring the event passes
  // other buttons on to what lies beneath.
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  view_.anchorPressed(side_);
}

void SideAnchorItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) { view_.setHoveredSide(side_); }

void SideAnchorItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { view_.setHoveredSide(std::nullopt); }

}  // namespace velmora

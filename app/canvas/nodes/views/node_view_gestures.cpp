// The node view's answers to the pointer: the gestures on its body, resizing and rotating through
// its handles, and the connection anchors on its sides.

#include "app/canvas/nodes/views/node_view.h"

#include <cmath>

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QVariantAnimation>

#include "app/canvas/nodes/node_text_layout.h"
#include "app/canvas/nodes/views/link_text.h"
#include "app/canvas/nodes/views/node_handles.h"
#include "app/canvas/nodes/views/node_label_editor.h"

namespace velmora {

// ---- gestures on the body ----

void NodeView::openGesture() {
  // Repeated calls report a single start, and closeGesture reports a single end for it, so callers
  // need not know whether a gesture is already running.
  if (gestureOpen_) return;
  gestureOpen_ = true;
  if (callbacks_.onGestureStart) callbacks_.onGestureStart();
}

void NodeView::closeGesture() {
  if (!gestureOpen_) return;
  // Cleared before the callback, so a call that comes back here from onGestureEnd does not report
  // the end twice.
  gestureOpen_ = false;
  if (callbacks_.onGestureEnd) callbacks_.onGestureEnd();
}

void NodeView::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // Ignoring the press lets Qt offer it to whatever lies beneath. The item's box is larger than
  // the body, so a press in the margin around the body is turned away too.
  if (inputs_.penActive || event->button() != Qt::LeftButton || !bodyRect().contains(event->pos())) {
    event->ignore();
    return;
  }
  event->accept();
  pressedOnBody_ = true;
  dragStartPointer_.reset();
  // A press on a link is the link's tap, unless the pointer moves on into a drag.
  pressedLink_ = editing_ ? std::nullopt : linkAt(event->pos());
  // A press on a link does not select the node, even when it later turns into a drag.
  if (pressedLink_) return;
  if (callbacks_.onSelect) callbacks_.onSelect();
}

void NodeView::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!pressedOnBody_ || editing_ || disposed_) return;
  // The first move after a press starts the drag; there is no distance threshold here. Forgetting
  // the pressed link keeps the release from also opening it.
  if (!dragging_) {
    pressedLink_.reset();
    openGesture();
    dragging_ = true;
    // The drag starts where the button went down.
    dragStartPointer_ = QPointF(event->buttonDownScreenPos(Qt::LeftButton));
    dragStartPosition_ = QPointF(displayX_, displayY_);
    // A glide still running would compete with the pointer for the shown position.
    moveAnimation_->stop();
    updateCursor();
    updateBodyScale();
  }
  if (!dragStartPointer_) return;
  // Screen pixels become canvas units: at zoom 0.5, a pointer 30 pixels from its start moves the
  // node 60 units. Measuring from the start each time keeps rounding errors from adding up over
  // many moves.
  const QPointF moved = (QPointF(event->screenPos()) - *dragStartPointer_) / inputs_.zoom;
  displayX_ = dragStartPosition_.x() + moved.x();
  displayY_ = dragStartPosition_.y() + moved.y();
  placeItem();
  if (callbacks_.onLiveRect) callbacks_.onLiveRect(shownBox());
}

void NodeView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  pressedOnBody_ = false;
  if (dragging_) endDrag(event->modifiers().testFlag(Qt::ShiftModifier));
  // Taken out before the tap, so no later release can repeat it. The tap counts only if the button
  // comes up over the same link, and the state is checked after endDrag because its callbacks may
  // have changed it.
  const std::optional<std::size_t> link = std::exchange(pressedLink_, std::nullopt);
  if (link && !editing_ && !disposed_ && linkAt(event->pos()) == link) linkText_->tapLink(*link);
}

bool NodeView::sceneEvent(QEvent* event) {
  // Losing the mouse in the middle of a drag (another grab, the item hidden) cancels it; after a
  // release the drag has already ended.
  if (event->type() == QEvent::UngrabMouse) {
    pressedOnBody_ = false;
    if (dragging_) cancelDrag();
  }
  return QGraphicsObject::sceneEvent(event);
}

void NodeView::endDrag(bool shift) {
  // Copied first, because the Shift branch puts the shown position back while onCopyDrop still
  // needs the drop point.
  const double x = displayX_;
  const double y = displayY_;
  dragging_ = false;
  dragStartPointer_.reset();
  updateCursor();
  updateBodyScale();
  if (!shift) {
    if (callbacks_.onMoved) callbacks_.onMoved(x, y);
  } else {
    // With Shift the node itself jumps back to its stored place and only the copy is requested at
    // the drop point; onMoved is not called.
    displayX_ = inputs_.node.x();
    displayY_ = inputs_.node.y();
    placeItem();
    if (callbacks_.onCopyDrop) callbacks_.onCopyDrop(x, y);
  }
  if (callbacks_.onLiveEnd) callbacks_.onLiveEnd();
  closeGesture();
}

// Ends the live display and the gesture without onMoved or onCopyDrop, so an interrupted drag
// requests no change of position.
void NodeView::cancelDrag() {
  dragging_ = false;
  dragStartPointer_.reset();
  updateCursor();
  updateBodyScale();
  if (callbacks_.onLiveEnd) callbacks_.onLiveEnd();
  closeGesture();
}

void NodeView::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
  if (inputs_.penActive || !bodyRect().contains(event->pos())) {
    event->ignore();
    return;
  }
  event->accept();
  // With a tap at 1000 ms, a double click at 1699 ms is still blocked and one at 1700 ms may edit.
  const bool afterLinkTap = lastLinkTap_ && nowMs_() - *lastLinkTap_ < kLinkTapEditBlockMs;
  if (!inputs_.node.imagePath() && !editing_ && !afterLinkTap) startLabelEditing();
}

void NodeView::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
  hovered_ = true;
  hoverPoint_ = event->scenePos();
  updateBodyScale();
  layoutChildren();
  repaintBody();
}

void NodeView::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
  hoverPoint_ = event->scenePos();
  if (!editing_ && !dragging_) {
    if (linkAt(event->pos())) {
      setCursor(Qt::PointingHandCursor);
    } else {
      updateCursor();
    }
  }
  // Which anchors show depends on their distance from the pointer, so each hover move asks them
  // again. The handlesMade_ check guards the array, whose pointers are null until the handles
  // exist.
  if (handlesMade_) for (SideAnchorItem* anchor : anchors_) anchor->refresh();
}

void NodeView::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
  hovered_ = false;
  // Without this, anchorVisible would keep showing that side on a sole selected node after the
  // pointer has left.
  hoveredSide_.reset();
  hoverPoint_.reset();
  updateBodyScale();
  layoutChildren();
  repaintBody();
}

// ---- resize and rotation ----

void NodeView::beginResize() {
  openGesture();
  resizing_ = true;
  moveAnimation_->stop();
}

void NodeView::resizeStep(ResizeHandleId handle, double dx, double dy) {
  if (!resizing_) return;
  // The deltas are increments since the previous step, not totals since the press, because they
  // apply to the box as already resized.
  const NodeBox next = applyResizeDelta(shownBox(), handle, dx, dy);
  displayX_ = next.x;
  displayY_ = next.y;
  setShownSize(next.width, next.height);
  placeItem();
  if (callbacks_.onLiveRect) callbacks_.onLiveRect(next);
}

void NodeView::endResize() {
  if (!resizing_) return;
  resizing_ = false;
  const MindMapNode& node = inputs_.node;
  if (!node.imagePath()) {
    // The label wraps anew at the final width, so the height may have to grow; it is never reduced
    // here. This precedes reading the box so that onResized reports the grown height.
    const double needed = measureNodeHeight(node, node.label(), displayWidth_, borderWidth());
    if (needed > displayHeight_) {
      setShownSize(displayWidth_, needed);
      placeItem();
    }
  }
  // One copy serves both callbacks, so whatever onResized changes in the view cannot alter the
  // position sent next. The position is reported because a resize can also move the box's origin.
  const NodeBox box = shownBox();
  if (callbacks_.onResized) callbacks_.onResized(box.width, box.height);
  if (callbacks_.onMoved) callbacks_.onMoved(box.x, box.y);
  if (callbacks_.onLiveEnd) callbacks_.onLiveEnd();
  closeGesture();
}

void NodeView::cancelResize() {
  if (!resizing_) return;
  resizing_ = false;
  if (callbacks_.onLiveEnd) callbacks_.onLiveEnd();
  closeGesture();
}

void NodeView::beginRotation(int corner, const QPointF& pointer) {
  if (displayWidth_ <= 0 || displayHeight_ <= 0) return;  // no body laid out: no centre to turn about
  // Kept in scene units for the whole gesture, so each step measures its angle about the same
  // point.
  rotationCentre_ = mapToScene(bodyRect().center());
  openGesture();
  rotating_ = true;
  activeCorner_ = corner;
  rotationStartValue_ = displayRotation_;
  const QPointF d = pointer - *rotationCentre_;
  rotationStartAngle_ = std::atan2(d.y(), d.x());
  if (handlesMade_) for (RotationHandleItem* handle : rotationHandles_) handle->update();
}

void NodeView::rotationStep(const QPointF& pointer, bool snap) {
  if (!rotating_ || !rotationCentre_) return;
  const QPointF d = pointer - *rotationCentre_;
  // Angles are in radians. A node at 0.2 grabbed at pointer angle 0 and dragged to 0.5 shows 0.7.
  // When atan2 wraps past π the sum jumps by a full turn, which looks the same; endRotation
  // normalizes the result.
  double angle = rotationStartValue_ + std::atan2(d.y(), d.x()) - rotationStartAngle_;
  if (snap) angle = snapAngleToStep(angle);
  displayRotation_ = angle;
  placeItem();
  if (callbacks_.onLiveRotation) callbacks_.onLiveRotation(angle);
}

void NodeView::endRotation() {
  if (!rotating_) return;
  rotating_ = false;
  activeCorner_ = -1;
  rotationCentre_.reset();
  displayRotation_ = normalizeAngle(displayRotation_);
  placeItem();
  if (handlesMade_) for (RotationHandleItem* handle : rotationHandles_) handle->update();
  // An empty angle ends the live rotation; the final one follows through onRotated.
  if (callbacks_.onLiveRotation) callbacks_.onLiveRotation(std::nullopt);
  if (callbacks_.onRotated) callbacks_.onRotated(displayRotation_);
  closeGesture();
}

void NodeView::setHoveredCorner(int corner) {
  hoveredCorner_ = corner;
  if (handlesMade_) for (RotationHandleItem* handle : rotationHandles_) handle->update();
}

void NodeView::setHoveredSide(std::optional<ConnectionSide> side) {
  hoveredSide_ = side;
  if (handlesMade_) for (SideAnchorItem* anchor : anchors_) anchor->refresh();
}

// ---- anchors ----

bool NodeView::anchorIsPossibleTarget() const {
  return inputs_.linkDragActive && inputs_.linkDragSource && *inputs_.linkDragSource != inputs_.node.id();
}

bool NodeView::anchorIsTarget(ConnectionSide side) const { return anchorIsPossibleTarget() && hoveredSide_ == side; }

bool NodeView::anchorVisible(ConnectionSide side) const {
  if (inputs_.penActive) return false;
  const bool layerShown = inputs_.linkDragActive || (hovered_ && !inputs_.selected) || inputs_.onlySelected;
  if (!layerShown) return false;
  const double zoom = inputs_.zoom;
  const QPointF offset = inputs_.viewOffset;
  // During a drag from another node all four sides answer alike, by the pointer's nearness to the
  // box rather than to each anchor.
  if (anchorIsPossibleTarget()) return pointerNear(inputs_.linkDragPointer);
  if (hoveredSide_ == side) return true;
  if (!hoverPoint_) return false;
  const LocalPoint centre = anchorCentre(side, displayWidth_, displayHeight_);
  // mapToScene includes the node's rotation, so the distance is taken to the anchor where it
  // really appears.
  const QPointF anchorOnScreen = mapToScene(QPointF(centre.x, centre.y)) * zoom + offset;
  const QPointF pointerOnScreen = *hoverPoint_ * zoom + offset;
  const QPointF d = anchorOnScreen - pointerOnScreen;
  // The reach is 36 screen pixels at every zoom: an anchor 50 units away shows at zoom 0.5 (25
  // pixels) but not at zoom 1.
  return std::hypot(d.x(), d.y()) <= 36;
}

bool NodeView::pointerNear(const std::optional<QPointF>& pointer) const {
  if (!pointer) return false;
  const double zoom = inputs_.zoom;
  const QPointF offset = inputs_.viewOffset;
  // 60 screen pixels around the unrotated box, at every zoom.
  const QRectF near = QRectF(displayX_ * zoom + offset.x(), displayY_ * zoom + offset.y(), displayWidth_ * zoom,
                             displayHeight_ * zoom)
                          .adjusted(-60, -60, 60, 60);
  return near.contains(*pointer);
}

void NodeView::setLinkDragPointer(const std::optional<QPointF>& pointer) {
  if (disposed_ || inputs_.linkDragPointer == pointer) return;
  const bool showsItsNode = displayWidth_ == inputs_.node.width() && displayHeight_ == inputs_.node.height() &&
                            displayRotation_ == inputs_.node.rotation();
  // Both nearness tests must run before the new pointer is stored, since the first one reads the
  // old pointer from inputs_.
  if (showsItsNode && (!anchorIsPossibleTarget() || pointerNear(inputs_.linkDragPointer) == pointerNear(pointer))) {
    inputs_.linkDragPointer = pointer;
    return;
  }
  // Changing a copy leaves the old pointer in inputs_ until setInputs takes over.
  NodeViewInputs next = inputs_;
  next.linkDragPointer = pointer;
  setInputs(std::move(next));
}

void NodeView::anchorPressed(ConnectionSide side) {
  if (anchorIsPossibleTarget()) {
    if (callbacks_.onAnchorDrop) callbacks_.onAnchorDrop(side);
  } else if (!inputs_.linkDragSource) {
    if (callbacks_.onAnchorPressed) callbacks_.onAnchorPressed(side);
  }
}

}  // namespace velmora

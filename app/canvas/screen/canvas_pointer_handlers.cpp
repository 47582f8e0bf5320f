#include "app/canvas/screen/canvas_pointer_handlers.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_connections.h"
#include "app/canvas/screen/canvas_pen.h"
#include "app/canvas/screen/multi_transform.h"
#include "app/canvas/screen/node_screen_box.h"
#include "app/core/state_container.h"
#include "app/model/presence/presence_sender.h"

namespace velmora {

CanvasPointerHandlers::CanvasPointerHandlers(StateContainer& container, BrainstormCanvasState& state,
                                             CanvasConnections& connections)
    : container_(container),
      state_(state),
      connections_(connections),
      pen_(std::make_unique<CanvasPen>(container, state, connections)) {}

CanvasPointerHandlers::~CanvasPointerHandlers() = default;

void CanvasPointerHandlers::updatePenPointer() {
  state_.penPointer.set(state_.penMode ? std::optional<QPointF>(state_.toCanvas(state_.lastPointer)) : std::nullopt);
}

void CanvasPointerHandlers::sendCanvasCursor(const QPointF& p) {
  const QPointF at = state_.toCanvas(p);
  const QRectF visible = state_.visibleCanvasRect(state_.canvasSize);
  presenceSender(container_)
      .sendCursor(PresencePoint{at.x(), at.y()},
                  PresenceRect{visible.x(), visible.y(), visible.width(), visible.height()}, state_.scale);
}

bool CanvasPointerHandlers::press(const CanvasPointerEvent& event) {
  const QPointF p = event.position;
  // Keys go to the canvas after a press on it, unless a text is being edited there.
  if (!state_.isEditingText()) state_.requestCanvasFocus();
  state_.lastPointer = p;
  state_.pointerSeen = true;
  updatePenPointer();
  state_.pointerDownAt = p;
  dragPanning_ = false;
  // Drawing is no tap on the canvas: the press is claimed.
  if (pen_->pressToDraw(event)) return true;
  const bool ctrl = event.modifiers.testFlag(Qt::ControlModifier);
  const bool primary = event.buttons == CanvasPointerEvent::kPrimaryButton;
  if (event.buttons == CanvasPointerEvent::kMiddleButton || (primary && ctrl)) {
    state_.update([&] {
      state_.panning = true;
      state_.panAnchor = event.globalPosition;
    });
    return false;
  }
  if (!primary) return false;
  // The frame of a multi-selection takes presses inside it, also over a connection: taking the
  // connection would drop the selection the user is about to move.
  if (selectionFrameCovers(container_, state_, p)) return false;
  if (const std::optional<ConnectionRoute> route = connections_.hitConnection(p)) {
    state_.update([&] {
      state_.selectedConnection = route;
      state_.selectedIds.clear();
    });
    state_.requestCanvasFocus();
    return true;
  }
  if (pen_->pressOnStroke(event)) return true;
  // Shift on a node adds it to the selection (the node view takes that press); only Shift on
  // the empty canvas draws a marquee.
  if (event.modifiers.testFlag(Qt::ShiftModifier) && !pressIsOnNodeBox(p)) {
    state_.update([&] {
      state_.marqueeActive = true;
      state_.marqueeStart = p;
      state_.marqueeEnd = p;
    });
  }
  return false;
}

bool CanvasPointerHandlers::pressIsOnNodeBox(const QPointF& p) const {
  const std::vector<MindMapNode> nodes = connections_.brainstormNodes();
  return std::any_of(nodes.begin(), nodes.end(), [&](const MindMapNode& node) {
    return node.shape() != "pen" && screenBoxContains(node, state_, p);
  });
}

void CanvasPointerHandlers::pressOnEmptyCanvas(const CanvasPointerEvent& event) {
  const bool blocked = state_.penMode || state_.linkSourceId || state_.marqueeActive || state_.panning ||
                       event.modifiers.testFlag(Qt::ShiftModifier);
  if (blocked || event.buttons != CanvasPointerEvent::kPrimaryButton) return;
  dragPanning_ = true;
  state_.panAnchor = event.globalPosition;
}

void CanvasPointerHandlers::move(const CanvasPointerEvent& event) {
  const QPointF p = event.position;
  state_.lastPointer = p;
  updatePenPointer();
  sendCanvasCursor(p);
  if (pen_->move(event)) return;
  if (state_.panning || dragPanning_) {
    state_.update([&] {
      state_.viewOffset += event.globalPosition - state_.panAnchor;
      state_.panAnchor = event.globalPosition;
    });
  } else if (state_.marqueeActive) {
    state_.update([&] { state_.marqueeEnd = p; });
    publishMarquee(false);
  } else if (!state_.linkSourceId) {
    // While a connection is drawn its own target is what lights up; the curves it passes over
    // keep their look (a hover test per move would repaint them all the way).
    const std::optional<ConnectionRoute> route = connections_.hitConnection(p);
    if (route != state_.hoveredConnection) state_.update([&] { state_.hoveredConnection = route; });
  }
  if (state_.linkSourceId) {
    connections_.updateConnectionDrag(p);
    connections_.refreshLinkDraft();
  }
}

void CanvasPointerHandlers::release(const CanvasPointerEvent& event) {
  if (pen_->releaseStroke(event.position)) return;
  if (state_.marqueeActive) marqueeSelect(event.modifiers.testFlag(Qt::ShiftModifier));
  if (state_.linkSourceId) connections_.releaseConnectionDrag(event.position);
  pen_->endStrokeMove();
  dragPanning_ = false;
  state_.update([&] {
    state_.panning = false;
    state_.marqueeActive = false;
    state_.marqueeStart.reset();
    state_.marqueeEnd.reset();
  });
  publishMarquee(true);
}

void CanvasPointerHandlers::marqueeSelect(bool shiftHeld) {
  if (!state_.marqueeStart || !state_.marqueeEnd) return;
  const QRectF r = QRectF(state_.toCanvas(*state_.marqueeStart), state_.toCanvas(*state_.marqueeEnd)).normalized();
  std::set<std::string> found;
  for (const MindMapNode& node : connections_.brainstormNodes()) {
    // Strict: a node that only touches the marquee's edge is not taken.
    if (r.right() > node.x() && node.x() + node.width() > r.left() && r.bottom() > node.y() &&
        node.y() + node.height() > r.top()) {
      found.insert(node.id());
    }
  }
  if (found.empty()) return;
  state_.update([&] {
    if (shiftHeld) {
      state_.selectedIds.insert(found.begin(), found.end());
    } else {
      state_.selectedIds = std::move(found);
    }
  });
}

void CanvasPointerHandlers::publishMarquee(bool clear) {
  std::optional<PresenceRect> box;
  if (!clear && state_.marqueeStart && state_.marqueeEnd) {
    const QRectF r = QRectF(state_.toCanvas(*state_.marqueeStart), state_.toCanvas(*state_.marqueeEnd)).normalized();
    box = PresenceRect{r.x(), r.y(), r.width(), r.height()};
  }
  presenceSender(container_).sendMarquee(box);
}

void CanvasPointerHandlers::zoomAbout(const QPointF& pivot, double zoom) {
  const double next = std::clamp(zoom, BrainstormCanvasState::kMinZoom, BrainstormCanvasState::kMaxZoom);
  if (next == state_.scale) return;
  state_.update([&] {
    const QPointF under = (pivot - state_.viewOffset) / state_.scale;
    state_.scale = next;
    state_.viewOffset = pivot - under * next;
  });
}

void CanvasPointerHandlers::wheel(const QPointF& pivot, double dy) {
  zoomAbout(pivot, state_.scale * std::exp(-0.0016 * dy));
}

bool CanvasPointerHandlers::scaleGestureBlocked(bool shiftHeld) const {
  return state_.penMode || state_.linkSourceId || state_.knotDragActive || state_.marqueeActive || shiftHeld;
}

void CanvasPointerHandlers::scaleStart(const QPointF& focalGlobal, bool shiftHeld) {
  if (scaleGestureBlocked(shiftHeld)) return;
  state_.panAnchor = focalGlobal;
}

void CanvasPointerHandlers::scaleUpdate(const QPointF& focalGlobal, const QPointF& focalInArea, double factor,
                                        bool shiftHeld) {
  if (scaleGestureBlocked(shiftHeld)) return;
  state_.update([&] {
    state_.viewOffset += focalGlobal - state_.panAnchor;
    state_.panAnchor = focalGlobal;
  });
  if (factor == 1) return;
  zoomAbout(focalInArea, factor * state_.scale);
}

double CanvasPointerHandlers::wheelScrollDown(const QPointF& pixelDelta, const QPointF& angleDelta) {
  if (!pixelDelta.isNull()) return -pixelDelta.y();
  return -angleDelta.y() / 120.0 * kWheelPixelsPerNotch;
}

}  // namespace velmora

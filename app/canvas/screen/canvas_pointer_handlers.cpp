/*
 * Routes pointer, wheel and pinch events on the canvas to a gesture: drawing, panning, choosing a
 * connection, dragging a stroke or a marquee, or zooming. A press tries its gestures in a fixed
 * order and records the outcome in the shared canvas state, which move and release then read to
 * carry it on and end it. The pen is asked before the other gestures in all three and can take the
 * event. pressOnEmptyCanvas has to follow press for the same event, since press resets the drag
 * pan. Cursor and marquee also go to the presence sender in canvas units.
 */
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

// Defined where CanvasPen is a complete type, which the unique_ptr needs to delete it.
CanvasPointerHandlers::~CanvasPointerHandlers() = default;

void CanvasPointerHandlers::updatePenPointer() {
  const bool drawing = state_.pen().active();
  // Reads last(), so callers move the pointer first. With the pen off the value is emptied.
  state_.pen().pointer().set(drawing ? std::optional<QPointF>(state_.toCanvas(state_.pointer().last())) : std::nullopt);
}

// Canvas units make the position independent of this user's own pan and zoom; the visible area and
// the scale go along with it.
void CanvasPointerHandlers::sendCanvasCursor(const QPointF& p) {
  const QPointF at = state_.toCanvas(p);
  const QRectF visible = state_.visibleCanvasRect(state_.view().canvasSize());
  presenceSender(container_)
      .sendCursor(PresencePoint{at.x(), at.y()},
                  PresenceRect{visible.x(), visible.y(), visible.width(), visible.height()}, state_.view().scale());
}

bool CanvasPointerHandlers::press(const CanvasPointerEvent& event) {
  const QPointF p = event.position;
  // Keys go to the canvas after a press on it, unless a text is being edited there.
  if (!state_.isEditingText()) state_.requestCanvasFocus();
  state_.pointer().moveTo(p);
  state_.pointer().setSeen();
  updatePenPointer();
  state_.pointer().pressAt(p);
  // Cleared at each press, so a drag pan whose release never arrived does not carry on into this
  // gesture.
  dragPanning_ = false;
  // Drawing is no tap on the canvas: the press is claimed.
  if (pen_->pressToDraw(event)) return true;
  const bool ctrl = event.modifiers.testFlag(Qt::ControlModifier);
  const bool primary = event.buttons == CanvasPointerEvent::kPrimaryButton;
  if (event.buttons == CanvasPointerEvent::kMiddleButton || (primary && ctrl)) {
    state_.update([&] { state_.pointer().startPan(event.globalPosition); });
    // The press stays unclaimed, yet pressOnEmptyCanvas starts no second pan, because panning() is
    // already true.
    return false;
  }
  if (!primary) return false;
  // The frame of a multi-selection takes presses inside it, also over a connection: taking the
  // connection would drop the selection the user is about to move.
  if (selectionFrameCovers(container_, state_, p)) return false;
  // Connections are tested before pen strokes, so where both lie under the pointer the connection
  // wins.
  if (const std::optional<ConnectionRoute> route = connections_.hitConnection(p)) {
    state_.update([&] {
      state_.connectionSelection().select(route);
      state_.selection().clearNodes();
    });
    state_.requestCanvasFocus();
    return true;
  }
  if (pen_->pressOnStroke(event)) return true;
  // Shift on a node adds it to the selection (the node view takes that press); only Shift on
  // the empty canvas draws a marquee.
  if (event.modifiers.testFlag(Qt::ShiftModifier) && !pressIsOnNodeBox(p)) {
    state_.update([&] {
      state_.marquee().begin(p);
    });
  }
  return false;
}

bool CanvasPointerHandlers::pressIsOnNodeBox(const QPointF& p) const {
  const std::vector<MindMapNode> nodes = connections_.brainstormNodes();
  return std::any_of(nodes.begin(), nodes.end(), [&](const MindMapNode& node) {
    // Pen nodes are left out, so a Shift press inside a stroke's box but off its line can still
    // begin a marquee.
    return node.shape() != "pen" && screenBoxContains(node, state_, p);
  });
}

void CanvasPointerHandlers::pressOnEmptyCanvas(const CanvasPointerEvent& event) {
  // Reads what press has just set: a marquee, a pan or an open link drag keeps the plain drag pan
  // from running at the same time.
  const bool blocked = state_.pen().active() || state_.linkDrag().sourceId() || state_.marquee().active() ||
                       state_.pointer().panning() || event.modifiers.testFlag(Qt::ShiftModifier);
  if (blocked || event.buttons != CanvasPointerEvent::kPrimaryButton) return;
  dragPanning_ = true;
  state_.pointer().setPanAnchor(event.globalPosition);
}

void CanvasPointerHandlers::move(const CanvasPointerEvent& event) {
  const QPointF p = event.position;
  state_.pointer().moveTo(p);
  updatePenPointer();
  sendCanvasCursor(p);
  if (pen_->move(event)) return;
  if (state_.pointer().panning() || dragPanning_) {
    state_.update([&] {
      // Pans by the distance since the last event, then makes this point the new anchor: a move
      // from 100 to 110 pans by 10, and a next event at 115 by 5 more.
      state_.view().panBy(event.globalPosition - state_.pointer().panAnchor());
      state_.pointer().setPanAnchor(event.globalPosition);
    });
  } else if (state_.marquee().active()) {
    state_.update([&] { state_.marquee().extendTo(p); });
    publishMarquee(false);
  } else if (!state_.linkDrag().sourceId()) {
    // While a connection is drawn its own target is what lights up; the curves it passes over
    // keep their look (a hover test per move would repaint them all the way).
    const std::optional<ConnectionRoute> route = connections_.hitConnection(p);
    // Only a change of route causes an update, not each move along the same connection.
    if (route != state_.pointer().hoveredConnection()) {
      state_.update([&] { state_.pointer().hoverConnection(route); });
    }
  }
  // Stands outside the chain above, so the link draft also follows the pointer while the view
  // pans.
  if (state_.linkDrag().sourceId()) {
    connections_.updateConnectionDrag(p);
    connections_.refreshLinkDraft();
  }
}

void CanvasPointerHandlers::release(const CanvasPointerEvent& event) {
  if (pen_->releaseStroke(event.position)) return;
  // The selection is worked out before finish() below, which empties the corners it reads.
  if (state_.marquee().active()) marqueeSelect(event.modifiers.testFlag(Qt::ShiftModifier));
  if (state_.linkDrag().sourceId()) connections_.releaseConnectionDrag(event.position);
  pen_->endStrokeMove();
  dragPanning_ = false;
  state_.update([&] {
    state_.pointer().endPan();
    state_.marquee().finish();
  });
  publishMarquee(true);
}

void CanvasPointerHandlers::marqueeSelect(bool shiftHeld) {
  const CanvasMarquee& marquee = state_.marquee();
  if (!marquee.start() || !marquee.end()) return;
  // Normalized because a drag up or to the left gives a negative height or width, and the overlap
  // test needs ordered edges.
  const QRectF r = QRectF(state_.toCanvas(*marquee.start()), state_.toCanvas(*marquee.end())).normalized();
  std::set<std::string> found;
  for (const MindMapNode& node : connections_.brainstormNodes()) {
    // Strict: a node that only touches the marquee's edge is not taken.
    if (r.right() > node.x() && node.x() + node.width() > r.left() && r.bottom() > node.y() &&
        node.y() + node.height() > r.top()) {
      found.insert(node.id());
    }
  }
  // A marquee that catches nothing leaves the present selection as it is, with or without Shift.
  if (found.empty()) return;
  state_.update([&] {
    if (shiftHeld) {
      state_.selection().add(found);
    } else {
      state_.selection().select(std::move(found));
    }
  });
}

void CanvasPointerHandlers::publishMarquee(bool clear) {
  std::optional<PresenceRect> box;
  const CanvasMarquee& marquee = state_.marquee();
  if (!clear && marquee.start() && marquee.end()) {
    const QRectF r = QRectF(state_.toCanvas(*marquee.start()), state_.toCanvas(*marquee.end())).normalized();
    box = PresenceRect{r.x(), r.y(), r.width(), r.height()};
  }
  presenceSender(container_).sendMarquee(box);
}

void CanvasPointerHandlers::zoomAbout(const QPointF& pivot, double zoom) {
  const double next = std::clamp(zoom, BrainstormCanvasState::kMinZoom, BrainstormCanvasState::kMaxZoom);
  // Compared after clamping, so zooming further at a limit causes no update.
  if (next == state_.view().scale()) return;
  state_.update([&] {
    // The canvas point under the pivot is found with the old scale and offset, so this has to
    // precede setScale. At scale 1, offset (0, 0) and pivot (100, 50) it is (100, 50); scale 2
    // then sets the offset to (-100, -50), and 100 * 2 - 100 puts the point back at 100.
    const QPointF under = (pivot - state_.view().offset()) / state_.view().scale();
    state_.view().setScale(next);
    state_.view().setOffset(pivot - under * next);
  });
}

void CanvasPointerHandlers::wheel(const QPointF& pivot, double dy) {
  // The exponential makes steps multiply, so scrolling equally far back restores the zoom as long
  // as no limit was hit: dy 100 gives a factor of about 0.85, dy -100 about 1.17, and their
  // product is 1.
  zoomAbout(pivot, state_.view().scale() * std::exp(-0.0016 * dy));
}

bool CanvasPointerHandlers::scaleGestureBlocked(bool shiftHeld) const {
  return state_.pen().active() || state_.linkDrag().sourceId() || state_.knotDrag().active() ||
         state_.marquee().active() || shiftHeld;
}

void CanvasPointerHandlers::scaleStart(const QPointF& focalGlobal, bool shiftHeld) {
  if (scaleGestureBlocked(shiftHeld)) return;
  state_.pointer().setPanAnchor(focalGlobal);
}

void CanvasPointerHandlers::scaleUpdate(const QPointF& focalGlobal, const QPointF& focalInArea, double factor,
                                        bool shiftHeld) {
  // Checked on each update and not just at the start, so a pinch stops acting once Shift goes
  // down, for example.
  if (scaleGestureBlocked(shiftHeld)) return;
  state_.update([&] {
    state_.view().panBy(focalGlobal - state_.pointer().panAnchor());
    state_.pointer().setPanAnchor(focalGlobal);
  });
  // The fingers only moved, and the pan above was all there is to do.
  if (factor == 1) return;
  zoomAbout(focalInArea, factor * state_.view().scale());
}

double CanvasPointerHandlers::wheelScrollDown(const QPointF& pixelDelta, const QPointF& angleDelta) {
  // A pixel delta takes precedence. Both signs are turned: one notch up, angle 120, gives -100,
  // which zooms in.
  if (!pixelDelta.isNull()) return -pixelDelta.y();
  return -angleDelta.y() / 120.0 * kWheelPixelsPerNotch;
}

}  // namespace velmora

/*
 * Turns pointer events into pen strokes, erasures and drags of stored strokes. A press either
 * starts a stroke in the shared canvas state or grabs a knot or a stored stroke; later moves look
 * at that state, not at the press, to decide what to continue, and the release commits or ends it.
 * Stroke points pass through the smoother before they are converted to canvas units, while
 * recognition watches the same smoothed path in screen units. The stroke becomes a node only at
 * the commit, so a half-drawn one lives in the state alone.
 */
#include "app/canvas/screen/canvas_pen.h"

#include <algorithm>

#include "app/canvas/nodes/nodes_bounds.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/painters/pen_geometry.h"
#include "app/canvas/pen/pen_stroke_store.h"
#include "app/canvas/pen/stroke_hit.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_connections.h"
#include "app/canvas/screen/canvas_curve_knots.h"
#include "app/canvas/screen/canvas_shape_recognition.h"
#include "app/canvas/screen/multi_transform.h"
#include "app/core/state_container.h"

namespace velmora {

CanvasPen::CanvasPen(StateContainer& container, BrainstormCanvasState& state, CanvasConnections& connections)
    : container_(container),
      state_(state),
      connections_(connections),
      knots_(std::make_unique<CanvasCurveKnots>(container, state)),
      shapeRecognition_(std::make_unique<CanvasShapeRecognition>(state)) {
  // The hooks capture the heap object itself, not the pen, so they stay valid as long as
  // shapeRecognition_ lives.
  CanvasShapeRecognition* recognition = shapeRecognition_.get();
  recognition_ = PenRecognitionHooks{
      .scheduleRecognition = [recognition](const QPointF& p) { recognition->scheduleRecognition(p); },
      .cancelHold = [recognition] { recognition->cancelHold(); },
      .resetPenRecognition = [recognition] { recognition->resetPenRecognition(); },
      .recognizedShape = [recognition] { return recognition->recognizedShape(); },
      .shapeLocked = [&state] { return state.recognition().lockedShape().has_value(); },
      .editRecognizedShape = [recognition](const QPointF& p, bool shift) { recognition->editRecognizedShape(p, shift); },
  };
}

// Defined here because the header only forward-declares the two classes held by unique_ptr, and
// deleting them needs their full definitions.
CanvasPen::~CanvasPen() = default;

bool CanvasPen::pointerOverSelection(const QPointF& p) const {
  const std::vector<MindMapNode> selected = selectedNodes(container_, state_);
  if (selected.empty()) return false;
  const QRectF bounds = nodesBounds(selected);
  // The margin is added after the mapping to the screen, so it keeps its size at each zoom: a box
  // from 100 to 200 on screen claims 84 to 216.
  const QRectF onScreen(state_.toScreen(bounds.topLeft()), state_.toScreen(bounds.bottomRight()));
  return onScreen.adjusted(-kSelectionMargin, -kSelectionMargin, kSelectionMargin, kSelectionMargin).contains(p);
}

bool CanvasPen::penAllowedAt(const QPointF& p, bool shiftHeld) const {
  // Erasing moves ask this again, so an eraser drag pauses over the selection's box or with Shift
  // down and resumes afterwards.
  return state_.readCanEdit() && state_.pen().active() && !shiftHeld && !state_.multiTransform().running() &&
         !pointerOverSelection(p) && !knots_->knotUnderPointer(p);
}

bool CanvasPen::pressToDraw(const CanvasPointerEvent& event) {
  if (event.buttons != CanvasPointerEvent::kPrimaryButton) return false;
  if (!penAllowedAt(event.position, event.modifiers.testFlag(Qt::ShiftModifier))) return false;
  if (state_.pen().erasing()) {
    eraseAt(event.position);
    return true;
  }
  // The filter starts afresh, so that the end of the previous stroke does not pull on the first
  // point of this one.
  state_.stroke().smoother().reset();
  const QPointF first = state_.stroke().smoother().smoothPenPoint(event.position, event.timestampUs);
  state_.update([&] { state_.stroke().begin(state_.toCanvas(first)); });
  recognition_.scheduleRecognition(first);
  return true;
}

bool CanvasPen::pressOnStroke(const CanvasPointerEvent& event) {
  if (event.buttons != CanvasPointerEvent::kPrimaryButton || event.modifiers.testFlag(Qt::ControlModifier)) {
    return false;
  }
  const QPointF p = event.position;
  // Knots come before strokes: they belong to the selected curve, and a stroke test made first
  // could take their press.
  if (knots_->hitCurveKnot(p)) return true;
  const std::optional<MindMapNode> stroke =
      hitStroke(p, connections_.brainstormNodes(), state_.view().scale(), state_.view().offset());
  if (!stroke) return false;
  state_.update([&] {
    if (event.modifiers.testFlag(Qt::ShiftModifier)) {
      // A selected stroke stays selected: Shift only adds.
      state_.selection().add(stroke->id());
    } else {
      state_.selection().select({stroke->id()});
      state_.stroke().startMove(stroke->id(), p);
    }
    state_.connectionSelection().clear();
  });
  return true;
}

bool CanvasPen::move(const CanvasPointerEvent& event) {
  // The eraser works along the whole drag.
  if (event.buttons == CanvasPointerEvent::kPrimaryButton && state_.pen().erasing() &&
      penAllowedAt(event.position, event.modifiers.testFlag(Qt::ShiftModifier))) {
    eraseAt(event.position);
    return true;
  }
  if (state_.knotDrag().knot()) {
    knots_->moveKnot(event.position);
    return true;
  }
  if (state_.stroke().movingId()) {
    moveStroke(*state_.stroke().movingId(), event.position);
    return true;
  }
  if (recognition_.shapeLocked()) {
    recognition_.editRecognizedShape(event.position, event.modifiers.testFlag(Qt::ShiftModifier));
    return true;
  }
  if (state_.stroke().points()) {
    // Once started, a stroke takes every move, also over the selection or with Shift down.
    const QPointF smoothed = state_.stroke().smoother().smoothPenPoint(event.position, event.timestampUs);
    state_.update([&] { state_.stroke().extend(state_.toCanvas(smoothed)); });
    // The hold is judged on the smoothed path: a hand resting on the pointer trembles by a pixel
    // or so, which the filter all but removes, while the raw tremble would count as motion and
    // put the recognition off for as long as the hand rests.
    recognition_.scheduleRecognition(smoothed);
    return true;
  }
  return false;
}

bool CanvasPen::releaseStroke(const QPointF& releasePosition) {
  if (state_.knotDrag().knot()) {
    knots_->finishKnotDrag();
    return true;
  }
  if (const std::optional<RecognizedShape> shape = recognition_.recognizedShape()) {
    commitStroke(shape);
    // False lets the caller go on with the rest of its release steps, unlike the raw stroke below,
    // which ends them.
    return false;
  }
  if (!state_.stroke().points()) return false;
  // The stroke ends where the button came up, however few of the last moves arrived.
  shapeRecognition_->extendStrokeTo(releasePosition);
  commitStroke(std::nullopt);
  return true;
}

void CanvasPen::endStrokeMove() {
  if (!state_.stroke().movingId()) return;
  // The edit is closed under the moving stroke's id, so this has to happen before endMove() drops
  // that id.
  container_.notifier(canvasUndoProvider).endEdit(strokeMoveTransaction(*state_.stroke().movingId()));
  state_.update([&] { state_.stroke().endMove(); });
}

void CanvasPen::commitStroke(const std::optional<RecognizedShape>& given) {
  if (!state_.readCanEdit()) return;
  std::optional<RecognizedShape> shape = given;
  // Without a given shape the raw points are copied as a curve here, before end() drops them from
  // the state.
  if (!shape && state_.stroke().points()) shape = RecognizedShape{StiftForm::kurve, *state_.stroke().points(), false};
  state_.update([&] { state_.stroke().end(); });
  recognition_.cancelHold();
  // A click with the pen leaves a single point, which is no stroke.
  if (!shape || !addPenStroke(container_, *shape, state_.pen().color(), state_.pen().width())) {
    recognition_.resetPenRecognition();
    return;
  }
  if (!state_.isShown()) return;
  recognition_.resetPenRecognition();
  state_.update([] {});
}

void CanvasPen::moveStroke(const std::string& id, const QPointF& p) {
  if (!state_.stroke().dragLast()) return;
  // Screen pixels become canvas units: at scale 2 a pointer step of 10 pixels moves the stroke by
  // 5.
  const QPointF delta = (p - *state_.stroke().dragLast()) / state_.view().scale();
  // The reference point advances only when the step was applied; a refused step stays in the
  // distance and becomes part of the next delta.
  if (movePenStroke(container_, id, delta)) state_.stroke().setDragLast(p);
}

void CanvasPen::eraseAt(const QPointF& p) {
  const QPointF c = state_.toCanvas(p);
  // With the default width 3 the reach is max(6, 6) = 6 pixels, with width 5 it is 10. Dividing by
  // the scale gives canvas units, so at scale 2 the 6 pixels become 3.
  const double reach = std::max(2 * state_.pen().width(), 6.0) / state_.view().scale();
  std::vector<std::string> hits;
  for (const MindMapNode& node : connections_.brainstormNodes()) {
    if (isPenNode(node) && strokeNear(node, c, reach)) hits.push_back(node.id());
  }
  // An erasing drag comes here move after move, so a miss has to leave before the snapshot, or
  // undo would collect steps that change nothing.
  if (hits.empty()) return;
  // Taken before the deletion, so that undo finds the strokes still there. Within one drag, each
  // move that hits something makes its own step.
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  container_.notifier(nodesProvider).deleteNodes(hits);
}

}  // namespace velmora

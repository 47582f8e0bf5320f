/*
 * Turns a resting pen into a recognised shape. Each stroke point passes through
 * scheduleRecognition, which restarts a single-shot timer whenever the pen leaves its anchor; when
 * the timer fires, runRecognition classifies the stroke and starts a morph. The finished morph
 * locks the shape, and editRecognizedShape then derives edits from that locked shape. The shape
 * data lives in the shared canvas state, while morph_ names the one animation whose callbacks
 * still count, so each callback compares itself with it before acting.
 */
#include "app/canvas/screen/canvas_shape_recognition.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QEasingCurve>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

#include "app/canvas/pen/shape_morph_geometry.h"
#include "app/canvas/pen/shape_recognizer.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"

namespace velmora {

namespace {

std::int64_t steadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double recognitionDistance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

CanvasShapeRecognition::CanvasShapeRecognition(BrainstormCanvasState& state, Clock clock)
    : state_(state), clock_(clock ? std::move(clock) : Clock(steadyMilliseconds)), holdTimer_(new QTimer(this)) {
  holdTimer_->setSingleShot(true);
  connect(holdTimer_, &QTimer::timeout, this, [this] {
    if (state_.isShown()) runRecognition();
  });
}

CanvasShapeRecognition::~CanvasShapeRecognition() { stopMorph(); }

void CanvasShapeRecognition::scheduleRecognition(const QPointF& p) {
  const std::optional<QPointF>& last = state_.recognition().lastPenPoint();
  // Decided before notePenPoint, since `last` refers into the recognition state itself. Without an
  // earlier point the step counts as motion.
  const bool moved = !last || recognitionDistance(p, *last) > kStillMotion;
  state_.recognition().notePenPoint(p, moved ? std::optional<std::int64_t>(clock_()) : std::nullopt);
  // A timer that fired is not running: after an attempt the next move waits afresh. A move that
  // stays within the hold radius while the shape morphs is the hand still resting, and leaves the
  // morph running; otherwise the slightest tremble would take every recognised shape back.
  if (state_.recognition().holdAnchor() && recognitionDistance(p, *state_.recognition().holdAnchor()) <= kHoldRadius &&
      (holdTimer_->isActive() || state_.recognition().morph())) {
    return;
  }
  // With the timer running and the anchor at (0, 0), a move to (3, 0) returned above. One to (5,
  // 0) is beyond the radius of 4, so it drops any shape and waits 400 ms from there.
  cancelShapeMorph();
  state_.recognition().holdAt(p);
  holdTimer_->stop();
  holdTimer_->start(kHoldMs);
}

void CanvasShapeRecognition::extendStrokeTo(const QPointF& screenPoint) {
  if (!state_.stroke().points() || state_.stroke().points()->empty() || state_.recognition().lockedShape()) return;
  const QPointF last = state_.toScreen(state_.stroke().points()->back());
  if (recognitionDistance(last, screenPoint) < kStillMotion) return;
  state_.update([&] { state_.stroke().extend(state_.toCanvas(screenPoint)); });
  // The filter goes on from here, or the next move would pull the line back towards its lag.
  state_.stroke().smoother().settleAt(screenPoint);
}

void CanvasShapeRecognition::runRecognition() {
  extendStrokeTo(state_.pointer().last());
  if (!state_.stroke().points() || state_.stroke().points()->size() < 3) return;
  // Motion inside the hold radius does not restart the hold timer, so the pen may have moved just
  // now. If it last moved 100 ms ago, the check runs again 150 ms later and passes if the pen
  // stayed still.
  if (state_.recognition().lastMotionMs() && clock_() - *state_.recognition().lastMotionMs() < kRecheckMs) {
    holdTimer_->start(kRecheckMs);
    return;
  }
  const RecognizedShape shape =
      recognizeShape(*state_.stroke().points(), RecognizerThresholds::forZoom(state_.view().scale()));
  // A free curve or a result with fewer than two points leaves the stroke as drawn.
  if (shape.kind == StiftForm::kurve || shape.points.size() < 2) return;

  ShapeMorph morph = buildShapeMorph(shape, *state_.stroke().points());
  auto* animation = new QVariantAnimation(this);
  animation->setDuration(kMorphMs);
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1), QPointF(1, 1));
  animation->setEasingCurve(curve);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  connect(animation, &QVariantAnimation::valueChanged, this, [this, animation](const QVariant& value) {
    if (!state_.isShown() || morph_ != animation || !state_.recognition().morph()) return;
    state_.update([&] { state_.recognition().setMorphProgress(value.toDouble()); });
  });
  connect(animation, &QVariantAnimation::finished, this, [this, shape, animation] {
    // Locked after the animation's own step, so the last frame is drawn first.
    QTimer::singleShot(0, this, [this, shape, guard = QPointer<QVariantAnimation>(animation)] {
      if (guard && state_.isShown()) lockShape(shape, guard);
    });
  });
  // The previous animation goes first, then morph_ and the morph data are set before start(),
  // because the valueChanged handler ignores steps while either is missing.
  stopMorph();
  morph_ = animation;
  state_.update([&] { state_.recognition().showMorph(std::move(morph)); });
  animation->start();
}

void CanvasShapeRecognition::lockShape(const RecognizedShape& shape, QVariantAnimation* animation) {
  // A morph cancelled or dropped in the meantime locks nothing.
  if (morph_ != animation || !state_.recognition().morph()) return;
  state_.update([&] {
    const QPointF& pointer = state_.pointer().last();
    // The distance is in canvas units, the same measure that editRecognizedShape takes as its
    // reach.
    state_.recognition().lock(shape, pointer, recognitionDistance(state_.toCanvas(pointer), centroidOf(shape.points)));
  });
}

void CanvasShapeRecognition::stopMorph() {
  if (!morph_) return;
  QVariantAnimation* animation = morph_;
  // Cleared before stop(), so a handler that runs during the stop no longer sees this animation as
  // current. deleteLater lets a call from one of the animation's own signals return before the
  // object goes.
  morph_ = nullptr;
  animation->stop();
  animation->deleteLater();
}

// Drops a locked shape too, not just a running morph, and skips the update when there is neither.
void CanvasShapeRecognition::cancelShapeMorph() {
  stopMorph();
  if (!state_.recognition().morph() && !state_.recognition().lockedShape()) return;
  state_.update([&] { state_.recognition().dropShape(); });
}

void CanvasShapeRecognition::editRecognizedShape(const QPointF& p, bool shiftHeld) {
  if (!state_.recognition().lockedShape()) return;
  if (recognitionDistance(p, state_.recognition().editDeadZoneCenter()) < kEditDeadZone) return;
  // The first move outside the dead zone becomes the start, so an open shape's end does not jump
  // by the zone's 25 pixels.
  if (!state_.recognition().editStart()) state_.recognition().startEditAt(p);
  const RecognizedShape& base = *state_.recognition().lockedShape();
  // Each edit starts from the locked shape, not from the previous edit, so scaling and dragging do
  // not add up over moves.
  RecognizedShape edited = base;
  if (base.closed) {
    if (state_.recognition().editReferenceRadius() > kMinReferenceRadius) {
      const double reach = recognitionDistance(state_.toCanvas(p), centroidOf(base.points));
      // With a reference radius of 50, a reach of 100 doubles the shape, and a reach of 400 gives
      // 8, clamped to 6. A radius of 8 or less skips scaling, as a tiny divisor would make the
      // size leap.
      edited = scaleShape(base, std::clamp(reach / state_.recognition().editReferenceRadius(), kMinScale, kMaxScale));
    }
  } else if (!base.points.empty()) {
    // The drag is in screen pixels and the shape in canvas units: at scale 2, a 30 pixel move
    // shifts the end by 15.
    const QPointF end = base.points.back() + (p - *state_.recognition().editStart()) / state_.view().scale();
    edited = base.kind == StiftForm::bogen && base.points.size() >= 3 ? moveArcEnd(base, end) : dragShapeEnd(base, end);
  }
  if (shiftHeld) edited = regularizeShape(edited);
  state_.update([&] { state_.recognition().showEdited(edited); });
}

// Ends only the waiting; a morph already running goes on and can still lock.
void CanvasShapeRecognition::cancelHold() {
  holdTimer_->stop();
  state_.recognition().holdAt(std::nullopt);
}

void CanvasShapeRecognition::resetPenRecognition() {
  holdTimer_->stop();
  stopMorph();
  state_.recognition().clear();
}

std::optional<RecognizedShape> CanvasShapeRecognition::recognizedShape() const {
  if (state_.recognition().editedShape()) return state_.recognition().editedShape();
  // The target is available while the morph still runs, so a release need not wait for the lock.
  if (state_.recognition().morph() && state_.recognition().morph()->shape) return *state_.recognition().morph()->shape;
  return std::nullopt;
}

}  // namespace velmora

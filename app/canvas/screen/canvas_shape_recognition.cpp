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
  if (!state_.lastPenPoint || recognitionDistance(p, *state_.lastPenPoint) > kStillMotion) {
    state_.lastPenMotionMs = clock_();
  }
  state_.lastPenPoint = p;
  // A timer that fired is not running: after an attempt the next move waits afresh. A move that
  // stays within the hold radius while the shape morphs is the hand still resting, and leaves the
  // morph running; otherwise the slightest tremble would take every recognised shape back.
  if (state_.holdAnchor && recognitionDistance(p, *state_.holdAnchor) <= kHoldRadius &&
      (holdTimer_->isActive() || state_.shapeMorph)) {
    return;
  }
  cancelShapeMorph();
  state_.holdAnchor = p;
  holdTimer_->stop();
  holdTimer_->start(kHoldMs);
}

void CanvasShapeRecognition::extendStrokeTo(const QPointF& screenPoint) {
  if (!state_.currentStroke || state_.currentStroke->empty() || state_.lockedShape) return;
  const QPointF last = state_.toScreen(state_.currentStroke->back());
  if (recognitionDistance(last, screenPoint) < kStillMotion) return;
  state_.update([&] { state_.currentStroke->push_back(state_.toCanvas(screenPoint)); });
  // The filter goes on from here, or the next move would pull the line back towards its lag.
  state_.strokeSmoother.settleAt(screenPoint);
}

void CanvasShapeRecognition::runRecognition() {
  extendStrokeTo(state_.lastPointer);
  if (!state_.currentStroke || state_.currentStroke->size() < 3) return;
  if (state_.lastPenMotionMs && clock_() - *state_.lastPenMotionMs < kRecheckMs) {
    holdTimer_->start(kRecheckMs);
    return;
  }
  const RecognizedShape shape = recognizeShape(*state_.currentStroke, RecognizerThresholds::forZoom(state_.scale));
  if (shape.kind == StiftForm::kurve || shape.points.size() < 2) return;

  ShapeMorph morph = buildShapeMorph(shape, *state_.currentStroke);
  auto* animation = new QVariantAnimation(this);
  animation->setDuration(kMorphMs);
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1), QPointF(1, 1));
  animation->setEasingCurve(curve);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  connect(animation, &QVariantAnimation::valueChanged, this, [this, animation](const QVariant& value) {
    if (!state_.isShown() || morph_ != animation || !state_.shapeMorph) return;
    state_.update([&] { state_.shapeMorph->progress = value.toDouble(); });
  });
  connect(animation, &QVariantAnimation::finished, this, [this, shape, animation] {
    // Locked after the animation's own step, so the last frame is drawn first.
    QTimer::singleShot(0, this, [this, shape, guard = QPointer<QVariantAnimation>(animation)] {
      if (guard && state_.isShown()) lockShape(shape, guard);
    });
  });
  stopMorph();
  morph_ = animation;
  state_.update([&] { state_.shapeMorph = std::move(morph); });
  animation->start();
}

void CanvasShapeRecognition::lockShape(const RecognizedShape& shape, QVariantAnimation* animation) {
  // A morph cancelled or dropped in the meantime locks nothing.
  if (morph_ != animation || !state_.shapeMorph) return;
  state_.update([&] {
    state_.lockedShape = shape;
    state_.editedShape = shape;
    state_.editDeadZoneCenter = state_.lastPointer;
    state_.editStart.reset();
    state_.editReferenceRadius = recognitionDistance(state_.toCanvas(state_.lastPointer), centroidOf(shape.points));
  });
}

void CanvasShapeRecognition::stopMorph() {
  if (!morph_) return;
  QVariantAnimation* animation = morph_;
  morph_ = nullptr;
  animation->stop();
  animation->deleteLater();
}

void CanvasShapeRecognition::cancelShapeMorph() {
  stopMorph();
  if (!state_.shapeMorph && !state_.lockedShape) return;
  state_.update([&] {
    state_.shapeMorph.reset();
    state_.lockedShape.reset();
    state_.editedShape.reset();
  });
}

void CanvasShapeRecognition::editRecognizedShape(const QPointF& p, bool shiftHeld) {
  if (!state_.lockedShape) return;
  if (recognitionDistance(p, state_.editDeadZoneCenter) < kEditDeadZone) return;
  if (!state_.editStart) state_.editStart = p;
  const RecognizedShape& base = *state_.lockedShape;
  RecognizedShape edited = base;
  if (base.closed) {
    if (state_.editReferenceRadius > kMinReferenceRadius) {
      const double reach = recognitionDistance(state_.toCanvas(p), centroidOf(base.points));
      edited = scaleShape(base, std::clamp(reach / state_.editReferenceRadius, kMinScale, kMaxScale));
    }
  } else if (!base.points.empty()) {
    const QPointF end = base.points.back() + (p - *state_.editStart) / state_.scale;
    edited = base.kind == StiftForm::bogen && base.points.size() >= 3 ? moveArcEnd(base, end) : dragShapeEnd(base, end);
  }
  if (shiftHeld) edited = regularizeShape(edited);
  state_.update([&] {
    state_.editedShape = edited;
    state_.shapeMorph = ShapeMorph{std::make_shared<const RecognizedShape>(edited), {}, {}, 1};
  });
}

void CanvasShapeRecognition::cancelHold() {
  holdTimer_->stop();
  state_.holdAnchor.reset();
}

void CanvasShapeRecognition::resetPenRecognition() {
  holdTimer_->stop();
  stopMorph();
  state_.clearPenRecognition();
}

std::optional<RecognizedShape> CanvasShapeRecognition::recognizedShape() const {
  if (state_.editedShape) return state_.editedShape;
  if (state_.shapeMorph && state_.shapeMorph->shape) return *state_.shapeMorph->shape;
  return std::nullopt;
}

}  // namespace velmora

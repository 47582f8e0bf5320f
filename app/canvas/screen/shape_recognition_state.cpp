/*
 * Carries a recognized shape from its morph through locking to editing. Changes to the shape call
 * markChanged, while pen tracking sets its fields silently.
 */
#include "app/canvas/screen/shape_recognition_state.h"

#include <memory>
#include <utility>

namespace velmora {

void ShapeRecognitionState::notePenPoint(const QPointF& p, std::optional<std::int64_t> motionMs) {
  // Without a motion time the earlier one stays, so a tremble does not restart the hold.
  if (motionMs) lastMotionMs_ = motionMs;
  lastPenPoint_ = p;
}

void ShapeRecognitionState::showMorph(ShapeMorph morph) {
  morph_ = std::move(morph);
  markChanged();
}

void ShapeRecognitionState::setMorphProgress(double progress) {
  // A step that arrives after the shape was dropped changes nothing.
  if (!morph_) return;
  morph_->progress = progress;
  markChanged();
}

void ShapeRecognitionState::lock(const RecognizedShape& shape, const QPointF& pointer, double referenceRadius) {
  lockedShape_ = shape;
  editedShape_ = shape;
  editDeadZoneCenter_ = pointer;
  // The new lock has no edit start until startEditAt sets one.
  editStart_.reset();
  editReferenceRadius_ = referenceRadius;
  markChanged();
}

void ShapeRecognitionState::showEdited(const RecognizedShape& edited) {
  editedShape_ = edited;
  morph_ = ShapeMorph{std::make_shared<const RecognizedShape>(edited), {}, {}, 1};
  markChanged();
}

void ShapeRecognitionState::dropShape() {
  // With nothing to drop, no change is reported.
  if (!morph_ && !lockedShape_ && !editedShape_) return;
  morph_.reset();
  lockedShape_.reset();
  editedShape_.reset();
  markChanged();
}

void ShapeRecognitionState::clear() {
  dropShape();
  holdAnchor_.reset();
  lastPenPoint_.reset();
  lastMotionMs_.reset();
  editDeadZoneCenter_ = QPointF(0, 0);
  editStart_.reset();
  editReferenceRadius_ = 0;
}

}  // namespace velmora

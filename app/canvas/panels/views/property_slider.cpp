/*
 * Maps a value range onto a horizontal run of pixels, with the number drawn to its right. Pointer
 * events go through valueAt to a value, which moveTo stores and reports; painting goes the other
 * way through pointOf. The thumb's position is kept apart from the input value, so inputs arriving
 * during a drag do not pull the thumb from the pointer.
 */
#include "app/canvas/panels/views/property_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/canvas/panels/node_property_values.h"
#include "app/core/held_call.h"
#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

InspectorSlider::InspectorSlider(Inputs inputs, QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setInputs(std::move(inputs));
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { update(); });
}

void InspectorSlider::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  setFixedSize(inputs_.width, kHeight);
  if (!dragging_) position_ = sliderPosition(inputs_.value, {inputs_.minimum, inputs_.maximum});
  update();
}

QString InspectorSlider::labelText() const { return QString::fromStdString(inspectorValueText(inputs_.value)); }

// At a width of 100 the run goes from x = 6 to 100 - 24 - 6 = 70, so the middle of the range lies
// at 38. An empty range puts the thumb at the left end instead of dividing by zero.
QPointF InspectorSlider::pointOf(double value) const {
  const double span = inputs_.maximum - inputs_.minimum;
  const double kept = sliderPosition(value, {inputs_.minimum, inputs_.maximum});
  const double fraction = span > 0 ? (kept - inputs_.minimum) / span : 0;
  return {runStart() + fraction * (runEnd() - runStart()), kHeight / 2.0};
}

// The inverse of pointOf. For a range of 0 to 40 on a run from 6 to 70, x = 22 gives (22 - 6) / 64
// = 0.25, so 10. A pointer beyond either end gives that end's value.
double InspectorSlider::valueAt(qreal x) const {
  const qreal run = runEnd() - runStart();
  const double fraction = run > 0 ? std::clamp((x - runStart()) / run, 0.0, 1.0) : 0.0;
  return inputs_.minimum + fraction * (inputs_.maximum - inputs_.minimum);
}

void InspectorSlider::moveTo(double value) {
  // Holding the pointer past an end, or releasing where the last move was, reports nothing new.
  if (value == position_) return;
  position_ = value;
  update();
  callHeld(inputs_.onChange, value);
}

void InspectorSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || event->position().x() > width() - kLabelWidth) {
    event->ignore();
    return;
  }
  dragging_ = true;
  // Reported before the first moveTo, so a jump caused by the press already belongs to the drag.
  callHeld(inputs_.onStart);
  // Taking the thumb keeps the value until the pointer moves; a press beside it jumps there.
  const qreal thumbX = pointOf(position_).x();
  const qreal x = event->position().x();
  // The thumb can be taken up to 6 + 2 = 8 pixels from its centre. Later moves subtract the
  // offset, so the thumb does not jump to centre itself under the pointer.
  grabOffset_ = std::abs(x - thumbX) <= kThumbRadius + 2 ? x - thumbX : 0;
  if (grabOffset_ == 0) moveTo(valueAt(x));
  update();
}

void InspectorSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  moveTo(valueAt(event->position().x() - grabOffset_));
}

void InspectorSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  moveTo(valueAt(event->position().x() - grabOffset_));
  finishDrag();
}

// A slider that goes away mid-drag never sees its release; the drag still has to end.
void InspectorSlider::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (dragging_) finishDrag();
}

void InspectorSlider::finishDrag() {
  // Cleared before onEnd, so inputs set from within that call place the thumb again.
  dragging_ = false;
  update();
  callHeld(inputs_.onEnd);
}

void InspectorSlider::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QPointF thumb = pointOf(position_);
  const qreal trackTop = kHeight / 2.0 - kTrackHeight / 2;
  const qreal trackLeft = runStart() - kThumbRadius;
  const qreal trackRight = runEnd() + kThumbRadius;
  painter.setBrush(palette.preset.field);
  painter.drawRoundedRect(QRectF(thumb.x(), trackTop, trackRight - thumb.x(), kTrackHeight), 1.5, 1.5);
  painter.setBrush(accent);
  painter.drawRoundedRect(QRectF(trackLeft, trackTop, thumb.x() - trackLeft, kTrackHeight), 1.5, 1.5);
  if (dragging_) {
    QColor halo = accent;
    halo.setAlphaF(0.2);
    painter.setBrush(halo);
    painter.drawEllipse(thumb, kHaloRadius, kHaloRadius);
  }
  painter.setBrush(accent);
  painter.drawEllipse(thumb, kThumbRadius, kThumbRadius);

  painter.setPen(palette.preset.textMuted);
  painter.setFont(themeFont(FontFace::body, 400, 10));
  painter.drawText(QRectF(width() - kLabelWidth, 0, kLabelWidth, kHeight), Qt::AlignCenter, labelText());
}

}  // namespace velmora

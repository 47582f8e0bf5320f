/*
 * Paints a round check that shows whether something is done and reports clicks through a callback
 * without changing its own state. Hover, theme changes and setCompleted lead to followTargets,
 * which picks target colours and tick size; the animated values then call update() on each step,
 * and paintEvent draws whatever they hold at that moment. Press and bounce are separate scales
 * that currentScale multiplies together.
 */
#include "app/boards/views/completion_check.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {
const QColor kDoneGreen(0x10, 0xB9, 0x81);
constexpr int kColorMs = 200;
constexpr int kTickMs = 200;
constexpr int kPressMs = 100;
constexpr int kBounceMs = 360;
constexpr qreal kBounceSplit = 0.35;
constexpr qreal kBouncePeak = 1.35;
constexpr qreal kPressedScale = 0.8;

// Keeps the red, green and blue of the colour, so a fade to or from it changes only the opacity
// and does not pass through a darker tone.
QColor transparentOf(const QColor& color) {
  QColor clear = color;
  clear.setAlpha(0);
  return clear;
}
}  // namespace

// Both parts meet at the peak: at 0.35 the second one starts with back = 0 and gives 1.35. Where
// back overshoots to 1.1, the result is 1.35 - 0.35 * 1.1 = 0.965, a slight dip below full size
// before settling at 1.0.
qreal completionBounceScale(qreal progress) {
  if (progress <= 0 || progress >= 1) return 1.0;
  if (progress < kBounceSplit) {
    return 1.0 + (kBouncePeak - 1.0) * easeOutCurve().valueForProgress(progress / kBounceSplit);
  }
  const qreal back = easeOutBackCurve().valueForProgress((progress - kBounceSplit) / (1 - kBounceSplit));
  return kBouncePeak + (1.0 - kBouncePeak) * back;
}

CompletionCheck::CompletionCheck(bool completed, std::function<void()> onTap, QWidget* parent)
    : HoverAwareWidget(parent),
      completed_(completed),
      onTap_(std::move(onTap)),
      fill_(this, kColorMs, easeOutCurve(), transparentOf(kDoneGreen), [this] { update(); }),
      border_(this, kColorMs, easeOutCurve(), kDoneGreen, [this] { update(); }),
      tickScale_(this, kTickMs, easeOutBackCurve(), completed ? 1.0 : 0.0, [this] { update(); }),
      pressScale_(this, kPressMs, QEasingCurve::Linear, 1.0, [this] { update(); }),
      bounce_(new QVariantAnimation(this)) {
  bounce_->setDuration(kBounceMs);
  bounce_->setStartValue(0.0);
  bounce_->setEndValue(1.0);
  connect(bounce_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { followTargets(); });
  followTargets();
  // The first build shows its final colours at once instead of fading in; tickScale_ already
  // starts at its target.
  fill_.jumpTo(fill_.target());
  border_.jumpTo(border_.target());
}

// 15 + 2 * 4 = 23 px a side, enough for the bounce peak of 15 * 1.35 = 20.25 px.
QSize CompletionCheck::sizeHint() const { return {kDiameter + 2 * kOverflow, kDiameter + 2 * kOverflow}; }

QRectF CompletionCheck::circleRect() const { return QRectF(kOverflow, kOverflow, kDiameter, kDiameter); }

qreal CompletionCheck::currentScale() const {
  const qreal bounce = bounce_->state() == QAbstractAnimation::Running
                           ? completionBounceScale(bounce_->currentValue().toReal())
                           : 1.0;
  return pressScale_.value() * bounce;
}

void CompletionCheck::setCompleted(bool completed) {
  // Setting the same state again, as an update with unchanged data may do, must not replay the
  // bounce.
  if (completed == completed_) return;
  completed_ = completed;
  if (completed) {
    // start() does nothing on a running animation, so a quick second completion needs the stop to
    // begin from zero.
    bounce_->stop();
    bounce_->start();
  }
  followTargets();
}

void CompletionCheck::followTargets() {
  const ThemePalette& palette = paletteOf(this);
  QColor fill = transparentOf(kDoneGreen);
  // Completed wins over hover, so a done check stays fully green under the pointer.
  if (completed_) {
    fill = kDoneGreen;
  } else if (isHovered()) {
    fill.setAlphaF(0.15f);
  }
  fill_.animateTo(fill);
  border_.animateTo(completed_ || isHovered() ? kDoneGreen : palette.preset.textMuted);
  // The tick pops in with a slight overshoot and shrinks away evenly.
  if (tickScale_.target() != (completed_ ? 1.0 : 0.0)) {
    // The curve changes only together with the target, so a hover or theme change leaves a running
    // tick animation alone.
    tickScale_.setEasingCurve(completed_ ? easeOutBackCurve() : QEasingCurve(QEasingCurve::Linear));
    tickScale_.animateTo(completed_ ? 1.0 : 0.0);
  }
  update();
}

void CompletionCheck::hoverChanged() { followTargets(); }

void CompletionCheck::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  pressScale_.animateTo(kPressedScale);
  event->accept();
}

void CompletionCheck::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  // Reset before the position is tested, so a cancelled press springs back too.
  pressed_ = false;
  pressScale_.animateTo(1.0);
  event->accept();
  // A press dragged off the check is cancelled, as on any button.
  if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

void CompletionCheck::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF circle = circleRect();
  painter.translate(circle.center());
  const qreal scale = currentScale();
  painter.scale(scale, scale);
  painter.translate(-circle.center());

  constexpr qreal kBorder = 1.5;
  painter.setPen(QPen(border_.value(), kBorder));
  painter.setBrush(fill_.value());
  // The pen is centred on the outline, so insetting by half its width (0.75 px) keeps the border
  // within the 15 px circle.
  painter.drawEllipse(circle.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2));

  const qreal tick = tickScale_.value();
  // The tick's scale comes on top of the press and bounce scale already set on the painter.
  if (tick > 0) {
    painter.translate(circle.center());
    painter.scale(tick, tick);
    painter.translate(-circle.center());
    drawIcon(painter, circle, icons::check, Qt::white, 10);
  }
}

}  // namespace velmora

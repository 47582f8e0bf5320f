/*
 * Draws the filled button and gates its action. setBusy starts or stops one endless animation
 * whose changing angle triggers repaints, and paintEvent draws either an arc at that angle or the
 * label.
 */
#include "app/account/auth/screens/views/auth_primary_button.h"

#include <QPainter>
#include <QVariantAnimation>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {

constexpr int kPrimaryButtonHeight = 44;
constexpr qreal kPrimarySpinnerSize = 18;

}  // namespace

AuthPrimaryButton::AuthPrimaryButton(const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)), spin_(new QVariantAnimation(this)) {
  setText(label);
  setFont(themeFont(FontFace::body, 700, 13));
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(kPrimaryButtonHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  spin_->setStartValue(0.0);
  spin_->setEndValue(360.0);
  spin_->setDuration(900);
  // A count of -1 loops until stop(), so setBusy(false) is what ends the repaints.
  spin_->setLoopCount(-1);
  connect(spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
  connect(this, &QAbstractButton::clicked, this, [this] {
    // The widget stays enabled while busy, so clicks still arrive and this check holds them back.
    // An empty action is skipped, because calling it would throw.
    if (!busy_ && action_) action_();
  });
}

void AuthPrimaryButton::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    spin_->start();
  } else {
    spin_->stop();
  }
  update();
}

QSize AuthPrimaryButton::sizeHint() const { return {240, kPrimaryButtonHeight}; }

void AuthPrimaryButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  QColor fill = resolveAccentColor(palette);
  if (isDown() && !busy_) fill = fill.darker(110);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
  if (busy_) {
    const QRectF ring(width() / 2.0 - kPrimarySpinnerSize / 2, height() / 2.0 - kPrimarySpinnerSize / 2,
                      kPrimarySpinnerSize, kPrimarySpinnerSize);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The minus
    // sign makes the ring turn clockwise: at 90 degrees the start is -1440, which is six o'clock.
    const int start = static_cast<int>(-spin_->currentValue().toReal() * 16);
    painter.drawArc(ring.adjusted(1, 1, -1, -1), start, 270 * 16);
    return;
  }
  painter.setPen(Qt::white);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace velmora

/*
 * Paints the action button by hand and swaps its label for a spinner while work runs. An endless
 * animation supplies the angle, each of its steps requests a repaint, and paintEvent reads the
 * current value. The text stays set during progress, so the size hint and the layout around the
 * button do not change.
 */
#include "app/sync/dialogs/views/space_dialog_button.h"

#include <QPainter>
#include <QVariantAnimation>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {
constexpr qreal kSpaceDialogSpinnerSize = 14;
QFont spaceDialogButtonFont() { return themeFont(FontFace::body, 600, 12.5); }
}  // namespace

SpaceDialogButton::SpaceDialogButton(const QString& label, QWidget* parent)
    : QAbstractButton(parent), spin_(new QVariantAnimation(this)) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(kHeight);
  spin_->setStartValue(0.0);
  spin_->setEndValue(360.0);
  spin_->setDuration(900);
  spin_->setLoopCount(-1);
  connect(spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void SpaceDialogButton::setShowsProgress(bool progress) {
  // A repeated call with the same value causes no further repaint.
  if (progress == progress_) return;
  progress_ = progress;
  progress ? spin_->start() : spin_->stop();
  update();
}

QSize SpaceDialogButton::sizeHint() const {
  // Label width plus 32 px, but at least 76: a 40 px label gives 76, a 60 px one 92.
  return {std::max(QFontMetrics(spaceDialogButtonFont()).horizontalAdvance(text()) + 32, 76), kHeight};
}

void SpaceDialogButton::paintEvent(QPaintEvent*) {
  const QColor accent = resolveAccentColor(paletteOf(this));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = accent;
  // Disabled without progress means "nothing to do yet"; with progress it is working.
  if (!isEnabled() && !progress_) fill.setAlphaF(0.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
  const QColor ink = contrastTextColor(accent);
  if (progress_) {
    QRectF ring(0, 0, kSpaceDialogSpinnerSize, kSpaceDialogSpinnerSize);
    ring.moveCenter(QRectF(rect()).center());
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counterclockwise, so the negated start turns the
    // ring clockwise: 90 degrees becomes -1440. The span of 270 degrees leaves a quarter open, and
    // the 1 px inset keeps the 2 px pen inside the ring's square.
    painter.drawArc(ring.adjusted(1, 1, -1, -1), static_cast<int>(-spin_->currentValue().toReal() * 16), 270 * 16);
    return;
  }
  painter.setPen(ink);
  painter.setFont(spaceDialogButtonFont());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace velmora

/*
 * Paints a square two-state button by hand and glides it between its two looks. setPinned flips
 * the state at once and sends look_ towards 1 or 0. The look_ callback asks for repaints, and
 * colorsShown and paintEvent blend from that value rather than from pinned_.
 */
#include "app/weekplan/screen/views/pin_toggle.h"

#include <QPainter>

#include "app/theme/color_rules.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {

constexpr int kPinGlyphSize = 18;
constexpr qreal kPinRadius = 8;

}  // namespace

PinToggle::PinToggle(bool pinned, QWidget* parent)
    : QPushButton(parent),
      pinned_(pinned),
      look_(this, kDurationMs, QEasingCurve::Linear, pinned ? 1.0 : 0.0, [this] { update(); }) {
  setObjectName("pinToggle");
  setFixedSize(kSide, kSide);
  // Inside a dialog a push button is auto-default, so Enter could press it in place of the
  // dialog's own button.
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  setToolTip(pinned_ ? QString::fromUtf8("Pinned \u2013 appears every week") : tr("Pin (repeat every week)"));
}

void PinToggle::setPinned(bool pinned) {
  // Setting the same state again must not restart the glide.
  if (pinned == pinned_) return;
  pinned_ = pinned;
  setToolTip(pinned_ ? QString::fromUtf8("Pinned \u2013 appears every week") : tr("Pin (repeat every week)"));
  look_.animateTo(pinned_ ? 1.0 : 0.0);
}

PinToggle::Colors PinToggle::colorsShown() const {
  const ThemePreset& p = paletteOf(this).preset;
  const qreal t = look_.value();
  // The hover colour at zero alpha: the fill fades in without passing through another hue.
  QColor clear = p.raisedStrong;
  clear.setAlpha(0);
  return {lerpColor(clear, p.raisedStrong, t), lerpColor(p.border, p.textSecondary, t),
          lerpColor(p.textMuted, p.text, t)};
}

void PinToggle::paintEvent(QPaintEvent*) {
  const Colors colors = colorsShown();
  const qreal t = look_.value();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colors.border, 1));
  painter.setBrush(colors.fill);
  // Half a pixel of inset puts the 1 px pen on whole pixels, from 0.5 to 39.5 on the 40 px side.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPinRadius, kPinRadius);
  const QRectF glyph((width() - kPinGlyphSize) / 2.0, (height() - kPinGlyphSize) / 2.0, kPinGlyphSize, kPinGlyphSize);
  // The two glyphs cross-fade, so the pin seems to drop into place.
  if (t < 1) {
    // At a value of 0.25 the struck pin is drawn at 0.75 opacity and the pin at 0.25.
    painter.setOpacity(1 - t);
    drawIcon(painter, glyph, icons::unpin, colors.glyph, kPinGlyphSize);
  }
  if (t > 0) {
    painter.setOpacity(t);
    drawIcon(painter, glyph, icons::pin, colors.glyph, kPinGlyphSize);
  }
}

}  // namespace velmora

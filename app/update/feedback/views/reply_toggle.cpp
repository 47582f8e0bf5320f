/*
 * A checkbox-like row that draws itself and asks to be flipped, but never flips itself. A click or
 * the Space key only emits flipped; the owner answers with setOn, which brings the new flag and
 * its text together. Measuring and painting share one font and one text rectangle, so the text
 * wraps at the same width in both.
 */
#include "app/update/feedback/views/reply_toggle.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {
namespace {

constexpr int kToggleTextGap = 9;
constexpr qreal kToggleTextSize = 12;
constexpr qreal kToggleLineHeight = 1.4;

QFont toggleFont() { return themeFont(FontFace::body, 400, kToggleTextSize); }

}  // namespace

ReplyToggle::ReplyToggle(QWidget* parent) : QWidget(parent) {
  // A box: Tab reaches it and Space flips it; a click flips it and leaves the keys in the text.
  activateByKeys(this, [this] { emit flipped(); }, ActivationKeys::space);
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ReplyToggle::setOn(bool on, const QString& text) {
  on_ = on;
  text_ = text;
  // The new text may wrap to another number of lines, so the layout has to ask for the height
  // again.
  updateGeometry();
  update();
}

QRect ReplyToggle::textRect(int width) const {
  // QRect's right() is the last pixel inside, hence the 1: 14 + 1 + 9 starts the text at x = 24.
  const int left = boxRect().right() + 1 + kToggleTextGap;
  // The height is only a bound large enough for wrapping; the width stays at least 1 in a very
  // narrow row.
  return {left, 0, std::max(1, width - left), 10000};
}

int ReplyToggle::heightForWidth(int width) const {
  const QFontMetricsF metrics(toggleFont());
  const QRectF bounds = metrics.boundingRect(textRect(width), Qt::TextWordWrap, text_);
  const qreal lines = std::max<qreal>(1, std::round(bounds.height() / metrics.lineSpacing()));
  // One line gives 12 × 1.4 = 16.8, so 17, just above the box's 16; two lines give 33.6, so 34.
  return std::max(boxRect().bottom() + 1, static_cast<int>(std::ceil(lines * kToggleTextSize * kToggleLineHeight)));
}

QSize ReplyToggle::sizeHint() const { return {300, heightForWidth(300)}; }

void ReplyToggle::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (on_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(box, 4, 4);
    drawIcon(painter, QRectF(boxRect()), icons::check, contrastTextColor(accent), 11);
  } else {
    painter.setPen(QPen(palette.preset.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 4, 4);
  }
  painter.setFont(toggleFont());
  painter.setPen(palette.preset.textSecondary);
  painter.drawText(textRect(width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
}

void ReplyToggle::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the row after a press inside cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit flipped();
}

}  // namespace velmora

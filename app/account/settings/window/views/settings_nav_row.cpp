/*
 * Draws the entries and group headings of the settings navigation by hand from the current theme
 * palette. A row reports activation through one signal, whether it came from the mouse or from the
 * keyboard, and does not change its own selection: the owner answers by calling setSelected.
 * Painting and size hints share the same paddings and font helpers, so the measured width matches
 * what is drawn.
 */
#include "app/account/settings/window/views/settings_nav_row.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {
namespace {
constexpr int kNavRowPadding = 10;
constexpr int kNavRowIconGap = 10;
constexpr qreal kNavRowIconSize = 15;
constexpr qreal kNavRowRadius = 8;

QFont navRowFont(bool selected) { return themeFont(FontFace::body, selected ? 600 : 400, 12.5); }

QFont navGroupFont() {
  QFont font = themeFont(FontFace::body, 600, 10);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return font;
}
}  // namespace

SettingsNavRow::SettingsNavRow(const QString& label, icons::Icon icon, bool selected, QWidget* parent)
    : HoverAwareWidget(parent), label_(label), icon_(icon), selected_(selected) {
  setAccessibleName(label_);
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  // Keyboard activation emits the same signal as a click, so listeners need one connection.
  activateByKeys(this, [this] { emit tapped(); });
}

void SettingsNavRow::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

// Measures with the bold font even when the row is not selected, so selecting it never changes the
// hint. The fixed part is 2 × 10 + 15 + 10 = 45 px, to which the label's width is added.
QSize SettingsNavRow::sizeHint() const {
  return {2 * kNavRowPadding + static_cast<int>(kNavRowIconSize) + kNavRowIconGap +
              QFontMetrics(navRowFont(true)).horizontalAdvance(label_),
          kHeight};
}

void SettingsNavRow::paintEvent(QPaintEvent*) {
  const ThemePreset& palette = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (selected_ || isHovered()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.raisedStrong);
    painter.drawRoundedRect(rect(), kNavRowRadius, kNavRowRadius);
  }
  // Centres the icon vertically: (34 - 15) / 2 puts its top at 9.5.
  const QRectF icon(kNavRowPadding, (height() - kNavRowIconSize) / 2, kNavRowIconSize, kNavRowIconSize);
  drawIcon(painter, icon, icon_, selected_ ? palette.text : palette.textMuted, kNavRowIconSize);
  const QFont font = navRowFont(selected_);
  const int left = kNavRowPadding + static_cast<int>(kNavRowIconSize) + kNavRowIconGap;
  // The label starts at 10 + 15 + 10 = 35 and stops 10 px before the right edge, so a row 215 px
  // wide leaves it 170 px. The lower bound of 0 keeps a very narrow row from giving a negative
  // width.
  const QRect text(left, 0, std::max(0, width() - left - kNavRowPadding), height());
  painter.setFont(font);
  painter.setPen(selected_ ? palette.text : palette.textSecondary);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(label_, Qt::ElideRight, text.width()));
}

void SettingsNavRow::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the row cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
}

// The upper-case form is what gets stored, so text() returns it rather than the string passed in.
SettingsNavGroupLabel::SettingsNavGroupLabel(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text.toUpper()) {
  // Must be set here, since sizeHint reports height() as its own height.
  setFixedHeight(QFontMetrics(navGroupFont()).height() + 4);
}

QSize SettingsNavGroupLabel::sizeHint() const {
  return {QFontMetrics(navGroupFont()).horizontalAdvance(text_) + 2 * kNavRowPadding, height()};
}

void SettingsNavGroupLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(navGroupFont());
  painter.setPen(paletteOf(this).preset.textMuted);
  painter.drawText(rect().adjusted(kNavRowPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace velmora

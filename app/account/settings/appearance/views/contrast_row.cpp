/*
 * Shows one ratio against its minimum and derives the rest from these two numbers. isPassing()
 * decides the icon, the text colour and whether there is a hint, both for painting and for the
 * size. The label and the minimum stay as constructed, while setRatio() brings in new values.
 */
#include "app/account/settings/appearance/views/contrast_row.h"

#include <QPainter>

#include "app/account/settings/appearance/contrast_ratio.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {
constexpr qreal kContrastIconSize = 13;
constexpr int kContrastIconGap = 7;
constexpr int kContrastHintGap = 8;
constexpr int kContrastRowHeight = 22;
const QColor kContrastGreen = QColor::fromRgb(0x10, 0xB9, 0x81);
const QColor kContrastAmber = QColor::fromRgb(0xF5, 0x9E, 0x0B);

// Measuring and painting both take their fonts from these two functions; with differing fonts the
// hint would no longer start right after the text.
QFont contrastTextFont() { return themeFont(FontFace::body, 400, 11.5); }
QFont contrastHintFont() { return themeFont(FontFace::body, 400, 11); }
}  // namespace

ContrastRow::ContrastRow(const QString& label, double ratio, double minimum, QWidget* parent)
    : QWidget(parent), label_(label), ratio_(ratio), minimum_(minimum) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(kContrastRowHeight);
}

void ContrastRow::setRatio(double ratio) {
  if (ratio == ratio_) return;
  ratio_ = ratio;
  // The preferred width depends on the digits and on the hint, so a new ratio needs a new layout
  // as well as a repaint.
  updateGeometry();
  update();
}

// Compares the unrounded ratio, while text() shows one decimal: 4.46 reads as 4.5:1 and is still
// below a minimum of 4.5.
bool ContrastRow::isPassing() const { return passesContrast(ratio_, minimum_); }

QString ContrastRow::text() const {
  return label_ + QStringLiteral("  ") + QString::number(ratio_, 'f', 1) + QStringLiteral(":1");
}

QString ContrastRow::hint() const {
  if (isPassing()) return {};
  return QStringLiteral("hard to read — ") + QString::number(minimum_, 'f', 1) + QStringLiteral(" recommended");
}

QSize ContrastRow::sizeHint() const {
  // Follows the same steps as paintEvent(): 13 px icon, 7 px gap, text, then for a failing row 8
  // px and the hint. A change to one must be made in the other.
  int width = static_cast<int>(kContrastIconSize) + kContrastIconGap + QFontMetrics(contrastTextFont()).horizontalAdvance(text());
  if (!isPassing()) width += kContrastHintGap + QFontMetrics(contrastHintFont()).horizontalAdvance(hint());
  return {width, kContrastRowHeight};
}

void ContrastRow::paintEvent(QPaintEvent*) {
  const ThemePreset& palette = paletteOf(this).preset;
  const bool passing = isPassing();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  drawIcon(painter, QRectF(0, (height() - kContrastIconSize) / 2, kContrastIconSize, kContrastIconSize),
           passing ? icons::check : icons::warning, passing ? kContrastGreen : kContrastAmber, kContrastIconSize);
  int x = static_cast<int>(kContrastIconSize) + kContrastIconGap;
  painter.setFont(contrastTextFont());
  painter.setPen(passing ? palette.textSecondary : palette.text);
  const QString shown = text();
  painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  if (passing) return;
  x += QFontMetrics(contrastTextFont()).horizontalAdvance(shown) + kContrastHintGap;
  painter.setFont(contrastHintFont());
  painter.setPen(kContrastAmber);
  // In a row narrower than its text, x lies past the right edge; the lower bound keeps the width
  // from going negative.
  painter.drawText(QRect(x, 0, std::max(0, width() - x), height()), Qt::AlignLeft | Qt::AlignVCenter, hint());
}

}  // namespace velmora

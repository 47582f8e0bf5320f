/*
 * Draws a stack of outlined title boxes from a list of strings, with a summary line when the list
 * is too long. sizeHint and paintEvent walk the same box heights and gaps, so a change to one
 * needs the same change in the other. The widget ignores the mouse, so drags and clicks pass to
 * what lies beneath.
 */
#include "app/weekplan/screen/views/drop_placeholder.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {
constexpr int kPlaceholderPadding = 10;
constexpr int kPlaceholderGap = 8;

// Follows the title font's metrics, so a box grows with the font.
int placeholderBoxHeight() { return QFontMetrics(themeFont(FontFace::body, 400, 12)).height() + 2 * kPlaceholderPadding; }
int placeholderMoreHeight() { return QFontMetrics(themeFont(FontFace::body, 400, 10)).height(); }
}  // namespace

DropPlaceholder::DropPlaceholder(QStringList titles, QWidget* parent) : QWidget(parent), titles_(std::move(titles)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DropPlaceholder::setTitles(QStringList titles) {
  // Equal titles return early, which spares a new layout and repaint when the same list is set
  // again.
  if (titles == titles_) return;
  titles_ = std::move(titles);
  updateGeometry();
  update();
}

QSize DropPlaceholder::sizeHint() const {
  const int boxes = std::min<int>(static_cast<int>(titles_.size()), kShownTitles);
  // A gap follows each box, the last one too, which keeps space before whatever comes next. No
  // titles give a height of 0.
  int height = boxes * (placeholderBoxHeight() + kPlaceholderGap);
  // Seven titles need five boxes plus this line, which then reads "+ 2 more".
  if (titles_.size() > kShownTitles) height += placeholderMoreHeight() + kPlaceholderGap;
  return {120, height};
}

void DropPlaceholder::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont titleFont = themeFont(FontFace::body, 400, 12);
  const int boxHeight = placeholderBoxHeight();
  int y = 0;
  const int boxes = std::min<int>(static_cast<int>(titles_.size()), kShownTitles);
  for (int i = 0; i < boxes; ++i) {
    // The half-pixel offset centres the 1 px pen on a pixel row, so straight edges stay sharp
    // under antialiasing.
    const QRectF box(0.5, y + 0.5, width() - 1, boxHeight - 1);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.setPen(QPen(palette.preset.borderStrong, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setFont(titleFont);
    painter.setPen(palette.preset.textMuted);
    const QRect textRect(kPlaceholderPadding, y, width() - 2 * kPlaceholderPadding, boxHeight);
    // Long titles are cut with an ellipsis at the padded width, so they never cross the outline.
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(titleFont).elidedText(titles_[i], Qt::ElideRight, textRect.width()));
    y += boxHeight + kPlaceholderGap;
  }
  if (titles_.size() > kShownTitles) {
    painter.setFont(themeFont(FontFace::body, 400, 10));
    painter.setPen(palette.preset.textMuted);
    painter.drawText(QRect(0, y, width(), placeholderMoreHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("+ %1 more").arg(titles_.size() - kShownTitles));
  }
}

}  // namespace velmora

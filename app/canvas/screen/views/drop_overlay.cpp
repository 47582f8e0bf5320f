/*
 * Paints a rounded, tinted frame around the widget's rectangle, with an icon and one line of text
 * centred in it as a single column. The accent colour is read from the palette again at each
 * paint, and nothing is kept between paints.
 */
#include "app/canvas/screen/views/drop_overlay.h"

#include <QPainter>
#include <QPainterPath>

#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {
constexpr double kDropIconSize = 40;
constexpr double kDropTextGap = 12;
constexpr double kDropFrameRadius = 9;
constexpr double kDropTextSize = 14;
}  // namespace

DropOverlay::DropOverlay(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void DropOverlay::paintEvent(QPaintEvent*) {
  const QColor accent = resolveAccentColor(paletteOf(this));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor tint = accent;
  tint.setAlphaF(0.08);
  // The 2 px pen reaches 1 px to each side of the path, so the inset of 1 keeps its outer half
  // from being clipped at the widget's edge.
  const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
  QPainterPath path;
  path.addRoundedRect(frame, kDropFrameRadius, kDropFrameRadius);
  painter.fillPath(path, tint);
  painter.setPen(QPen(accent, 2));
  painter.drawPath(path);

  const QFont font = themeFont(FontFace::body, 600, kDropTextSize);
  const double textHeight = QFontMetricsF(font).height();
  // Icon, gap and text are centred as one block: with a text height of 18 in a widget 270 high,
  // the block is 70 high and starts at 100.
  const double top = (height() - (kDropIconSize + kDropTextGap + textHeight)) / 2;
  drawIcon(painter, QRectF((width() - kDropIconSize) / 2, top, kDropIconSize, kDropIconSize), icons::dropImage, accent,
           kDropIconSize);
  painter.setFont(font);
  painter.setPen(accent);
  painter.drawText(QRectF(0, top + kDropIconSize + kDropTextGap, width(), textHeight), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromLatin1(kText));
}

}  // namespace velmora

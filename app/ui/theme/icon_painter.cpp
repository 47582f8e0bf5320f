/*
 * Draws icons as text in the icon font, straight onto a painter or into a pixmap that becomes a
 * QIcon.
 */
#include "app/ui/theme/icon_painter.h"

#include "app/ui/theme/bundled_fonts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace velmora {

QFont iconFont(qreal pixelSize) {
  QFont font = themeFont(FontFace::icons, 400, pixelSize);
  // A missing glyph must not be filled in from a text font.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

QString iconText(const icons::Icon& icon) {
  const char32_t code = icon.codePoint;
  // A code point above 0xFFFF becomes two UTF-16 units here, which a single QChar could not hold.
  return QString::fromUcs4(&code, 1);
}

void drawIcon(QPainter& painter, const QRectF& rect, const icons::Icon& icon, const QColor& color,
              qreal pixelSize) {
  painter.save();
  painter.setFont(iconFont(pixelSize));
  painter.setPen(color);
  painter.drawText(rect, Qt::AlignCenter, iconText(icon));
  painter.restore();
}

QIcon makeIcon(const icons::Icon& icon, const QColor& color, qreal pixelSize) {
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  // Rounded up so that a fractional size still fits: 17.5 gives a side of 18, or 36 device pixels
  // at ratio 2.
  const int side = static_cast<int>(std::ceil(pixelSize));
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  drawIcon(painter, QRectF(0, 0, side, side), icon, color, pixelSize);
  // Painting has to end before the QIcon takes its copy of the pixmap.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace velmora

/*
 * Chooses shadows and outlines from the palette and paints them around boxes. The lists from
 * cardShadows and panelShadows go both to shadowExtent, which tells how much room they need, and
 * to paintBoxShadows, which draws them. Both take a shadow to end three sigmas from its box, so a
 * change to that reach has to be made in both.
 */
#include "app/ui/theme/decorations.h"

#include "app/ui/theme/image_blur.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace velmora {

std::vector<BoxShadow> cardShadows(const ThemePalette& palette) {
  // With an empty list shadowExtent gives zero margins and paintBoxShadows draws nothing, so
  // callers need no dark case of their own.
  if (palette.preset.isDark) return {};
  return {{QColor::fromRgba(0x33000000), {0, 1}, 2, 0}, {QColor::fromRgba(0x1A000000), {0, 4}, 12, 0}};
}

std::vector<BoxShadow> panelShadows(const ThemePalette& palette) {
  if (palette.preset.isDark) return {};
  return {{QColor::fromRgba(0x33000000), {0, 2}, 4, 0}, {QColor::fromRgba(0x1F000000), {0, 16}, 40, 0}};
}

QMargins shadowExtent(const std::vector<BoxShadow>& shadows) {
  QMargins extent;
  for (const BoxShadow& shadow : shadows) {
    // For the 12-pixel card shadow sigma is about 7.43, so the reach is ceil(22.28) = 23; its
    // offset of 4 down makes that 19 above, 27 below and 23 at the sides.
    const qreal reach = std::ceil(blurSigmaForRadius(shadow.blurRadius) * 3) + shadow.spreadRadius;
    // The margins start at zero, so an offset larger than the reach cannot make a side negative.
    extent.setLeft(std::max(extent.left(), static_cast<int>(std::ceil(reach - shadow.offset.x()))));
    extent.setRight(std::max(extent.right(), static_cast<int>(std::ceil(reach + shadow.offset.x()))));
    extent.setTop(std::max(extent.top(), static_cast<int>(std::ceil(reach - shadow.offset.y()))));
    extent.setBottom(std::max(extent.bottom(), static_cast<int>(std::ceil(reach + shadow.offset.y()))));
  }
  return extent;
}

void paintBoxShadows(QPainter& painter, const QRectF& rect, qreal radius,
                     const std::vector<BoxShadow>& shadows) {
  const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  for (const BoxShadow& shadow : shadows) {
    const qreal sigma = blurSigmaForRadius(shadow.blurRadius);
    const qreal margin = std::ceil(sigma * 3);
    const QRectF box = rect.adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius,
                                     shadow.spreadRadius)
                           .translated(shadow.offset);
    const QRectF area = box.adjusted(-margin, -margin, margin, margin);
    QImage mask(area.size().toSize() * scale, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(scale);
    mask.fill(Qt::transparent);
    {
      // The inner scope ends this painter before blurImage writes to the same pixels.
      QPainter maskPainter(&mask);
      maskPainter.setRenderHint(QPainter::Antialiasing);
      maskPainter.setPen(Qt::NoPen);
      maskPainter.setBrush(shadow.color);
      maskPainter.drawRoundedRect(box.translated(-area.topLeft()), radius + shadow.spreadRadius,
                                  radius + shadow.spreadRadius);
    }
    // blurImage counts raw pixels and ignores the device pixel ratio, so the logical sigma is
    // scaled here.
    blurImage(mask, sigma * scale);
    painter.drawImage(area.topLeft(), mask);
  }
}

OutlineDecoration outlineDecoration(const ThemePalette& palette, qreal radius) {
  return {palette.preset.highlight, radius};
}

void paintOutlineDecoration(QPainter& painter, const QRectF& rect, const OutlineDecoration& outline) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(outline.color, 1));
  // The path runs half a pixel inside the edge, so the radius shrinks by the same half: 12 becomes
  // 11.5 and the stroke's outer side still curves at 12.
  const qreal r = std::max<qreal>(outline.radius - 0.5, 0);
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
  painter.restore();
}

InputBorder outlineInputBorder(const QColor& color) { return InputBorder{color}; }

}  // namespace velmora

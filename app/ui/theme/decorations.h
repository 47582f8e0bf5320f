#pragma once

#include "app/theme/theme_palette.h"

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

namespace velmora {

// One drop shadow under a box: colour, offset, blur radius and spread, in logical pixels.
struct BoxShadow {
  QColor color;
  QPointF offset;
  qreal blurRadius = 0;
  qreal spreadRadius = 0;
};

// Shadows only help on light presets; dark ones separate surfaces by their borders instead.
std::vector<BoxShadow> cardShadows(const ThemePalette& palette);
std::vector<BoxShadow> panelShadows(const ThemePalette& palette);

// How far the shadows reach beyond their box on each side.
QMargins shadowExtent(const std::vector<BoxShadow>& shadows);

// Paints the shadows of a rounded box of `rect` (before the box itself is painted).
void paintBoxShadows(QPainter& painter, const QRectF& rect, qreal radius,
                     const std::vector<BoxShadow>& shadows);

// A thin light edge drawn over a floating surface.
struct OutlineDecoration {
  QColor color;
  qreal radius = 0;

  friend bool operator==(const OutlineDecoration& a, const OutlineDecoration& b) {
    return a.color.rgba() == b.color.rgba() && a.radius == b.radius;
  }
};

OutlineDecoration outlineDecoration(const ThemePalette& palette, qreal radius);

// Strokes the decoration one pixel wide just inside `rect`.
void paintOutlineDecoration(QPainter& painter, const QRectF& rect, const OutlineDecoration& outline);

// The outlined border of an input field: a 1-pixel side inside the edge, radius 8 on every
// corner, and a gap of 4 around a floating label.
struct InputBorder {
  QColor color;
  qreal radius = 8;
  qreal width = 1;
  qreal gapPadding = 4;
};

InputBorder outlineInputBorder(const QColor& color);

}  // namespace velmora

#pragma once

#include "app/ui/icons.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace velmora {

// The icon font at a glyph size in logical pixels.
QFont iconFont(qreal pixelSize);

QString iconText(const icons::Icon& icon);

// Draws the glyph centred in `rect` at `pixelSize`.
void drawIcon(QPainter& painter, const QRectF& rect, const icons::Icon& icon, const QColor& color,
              qreal pixelSize);

// The glyph as a QIcon (for menus and buttons), `pixelSize` square, at the screen's pixel ratio.
QIcon makeIcon(const icons::Icon& icon, const QColor& color, qreal pixelSize);

}  // namespace velmora

#pragma once

#include <QColor>
#include <QLabel>

#include "app/ui/icons.h"

namespace velmora {

// A wrapping text of the update views in the body face.
QLabel* updateText(const QString& text, int weight, qreal pixelSize, const QColor& color);
// A glyph of the icon font as a label of its own.
QLabel* updateIcon(const icons::Icon& icon, qreal pixelSize, const QColor& color);

}  // namespace velmora

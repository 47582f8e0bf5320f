#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace velmora {

// The height of the text wrapped at `width` into at most `maxLines` lines.
int wrappedTextHeight(const QString& text, const QFont& font, int width, int maxLines);

// Draws the text wrapped into at most `maxLines` lines, the last one cut with an ellipsis.
void drawWrappedText(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font, int width,
                     int maxLines);

}  // namespace velmora

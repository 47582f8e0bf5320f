#pragma once

#include <vector>

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace velmora {

// The lines of the text wrapped at `width` between words into at most `maxLines` lines; a line
// wider than `width` and the last shown line (which takes the rest of the text) end in an ellipsis.
std::vector<QString> wrappedLines(const QString& text, const QFont& font, int width, int maxLines);

// The height of the text wrapped at `width` into at most `maxLines` lines.
int wrappedTextHeight(const QString& text, const QFont& font, int width, int maxLines);

// Draws the text wrapped into at most `maxLines` lines, the last one cut with an ellipsis.
void drawWrappedText(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font, int width,
                     int maxLines);

}  // namespace velmora

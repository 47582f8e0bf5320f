#include "app/weekplan/screen/views/event_text_layout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <vector>

namespace velmora {

std::vector<QString> wrappedLines(const QString& text, const QFont& font, int width, int maxLines) {
  std::vector<QString> lines;
  QTextLayout layout(text, font);
  QTextOption option;
  // Lines break between words only: a word cut in two ("Dent" / "ist") reads as two words. A
  // word wider than the line keeps the line to itself and is cut with an ellipsis.
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (static_cast<int>(lines.size()) == maxLines - 1) {
      lines.push_back(QFontMetrics(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
      break;
    }
    lines.push_back(
        QFontMetrics(font).elidedText(text.mid(line.textStart(), line.textLength()).trimmed(), Qt::ElideRight, width));
  }
  layout.endLayout();
  if (lines.empty()) lines.emplace_back();
  return lines;
}

int wrappedTextHeight(const QString& text, const QFont& font, int width, int maxLines) {
  return static_cast<int>(wrappedLines(text, font, width, maxLines).size()) * QFontMetrics(font).height();
}

void drawWrappedText(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font, int width,
                     int maxLines) {
  const QFontMetrics metrics(font);
  painter.setFont(font);
  qreal y = topLeft.y();
  for (const QString& line : wrappedLines(text, font, width, maxLines)) {
    painter.drawText(QRectF(topLeft.x(), y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += metrics.height();
  }
}

}  // namespace velmora

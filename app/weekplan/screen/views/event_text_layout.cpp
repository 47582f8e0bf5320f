#include "app/weekplan/screen/views/event_text_layout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <vector>

namespace velmora {

namespace {
// The lines' texts; the last shown line takes the rest of the text, elided.
std::vector<QString> wrappedLines(const QString& text, const QFont& font, int width, int maxLines) {
  std::vector<QString> lines;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (static_cast<int>(lines.size()) == maxLines - 1) {
      lines.push_back(QFontMetrics(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
      break;
    }
    lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  if (lines.empty()) lines.emplace_back();
  return lines;
}
}  // namespace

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

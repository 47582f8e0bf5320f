/*
 * Splits a label into plain and link segments, paints it, and finds the link under a point.
 * setText and rebuildLinkSegments keep the segments, the tap handlers and the text they were cut
 * from in step. paint and linkAt lay out that same text through layOut, so a hit test meets the
 * lines as they were drawn. linkAt answers with an index counted among the links alone, which is
 * what tapLink takes.
 */
#include "app/canvas/nodes/views/link_text.h"

#include <algorithm>

#include <QPainter>
#include <QTextLayout>

#include "app/canvas/nodes/node_text_layout.h"

namespace velmora {

LinkText::LinkText(std::function<void()> onLinkTap) : onLinkTap_(std::move(onLinkTap)) { rebuildLinkSegments(); }

void LinkText::setText(const std::string& text) {
  text_ = text;
  if (segmentedText_ != text_ || linkSegments_.empty()) rebuildLinkSegments();
}

void LinkText::rebuildLinkSegments() {
  tapHandlers_.clear();
  linkSegments_ = splitLinks(text_);
  for (const TextSegment& segment : linkSegments_) {
    if (!segment.url) continue;
    tapHandlers_.push_back([onLinkTap = onLinkTap_, url = *segment.url] {
      if (onLinkTap) onLinkTap();
      openNodeLink(url);
    });
  }
  segmentedText_ = text_;
}

void LinkText::layOut(QTextLayout& layout, const QRectF& rect) const {
  layout.setTextOption(nodeTextOption());
  layout.beginLayout();
  double y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(rect.width());
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
}

void LinkText::paint(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& textColor,
                     const QColor& linkColor) const {
  const QString text = QString::fromStdString(segmentedText_);
  painter.setFont(font);
  painter.setPen(textColor);
  if (!hasLinks()) {
    painter.drawText(rect, text, nodeTextOption());
    return;
  }
  QTextLayout layout(text, font);
  QList<QTextLayout::FormatRange> formats;
  // Format ranges count UTF-16 units, while the segments hold UTF-8: "é" is two bytes but one
  // unit, so each segment is converted before it is measured.
  qsizetype at = 0;
  for (const TextSegment& segment : linkSegments_) {
    const qsizetype length = QString::fromStdString(segment.text).size();
    if (segment.url) {
      QTextCharFormat format;
      format.setForeground(linkColor);
      format.setFontUnderline(true);
      format.setUnderlineColor(linkColor);
      formats.push_back({static_cast<int>(at), static_cast<int>(length), format});
    }
    at += length;
  }
  layout.setFormats(formats);
  layOut(layout, rect);
  layout.draw(&painter, rect.topLeft());
}

std::optional<std::size_t> LinkText::linkAt(const QPointF& point, const QRectF& rect, const QFont& font) const {
  if (!hasLinks() || !rect.contains(point)) return std::nullopt;
  QTextLayout layout(QString::fromStdString(segmentedText_), font);
  layOut(layout, rect);
  const QPointF local = point - rect.topLeft();
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    // The lower edge is excluded, so a point on the border of two lines belongs to the lower one.
    if (local.y() < line.y() || local.y() >= line.y() + line.height()) continue;
    // The option centres the line, which cursorToX takes into account.
    const double from = line.cursorToX(line.textStart());
    const double to = line.cursorToX(line.textStart() + line.textLength());
    // Right-to-left text can end to the left of where it starts, hence min and max; a point beside
    // the text hits no link.
    if (local.x() < std::min(from, to) || local.x() > std::max(from, to)) return std::nullopt;
    const int position = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
    qsizetype start = 0;
    std::size_t linkIndex = 0;
    for (const TextSegment& segment : linkSegments_) {
      const qsizetype end = start + QString::fromStdString(segment.text).size();
      if (position >= start && position < end) {
        return segment.url ? std::optional<std::size_t>(linkIndex) : std::nullopt;
      }
      // Plain segments do not count: in text, link, text, link the second link gets index 1, its
      // place in tapHandlers_.
      if (segment.url) ++linkIndex;
      start = end;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

void LinkText::tapLink(std::size_t index) const {
  if (index < tapHandlers_.size()) tapHandlers_[index]();
}

}  // namespace velmora

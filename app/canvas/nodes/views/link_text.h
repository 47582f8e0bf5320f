#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QRectF>

#include "app/canvas/nodes/link_segments.h"

class QPainter;
class QTextLayout;

namespace velmora {

// A node label with its web addresses drawn as links (the link colour, underlined) that a tap
// opens. Drawn as plain runs of one layout, never as rich text: labels come from other members.
// The n-th tap handler belongs to the n-th link segment; both are made anew whenever the text
// changes.
class LinkText {
 public:
  explicit LinkText(std::function<void()> onLinkTap);

  // A new text re-parses; the same text keeps the segments and their handlers.
  void setText(const std::string& text);
  void rebuildLinkSegments();

  const std::string& segmentedText() const { return segmentedText_; }
  const std::vector<TextSegment>& linkSegments() const { return linkSegments_; }
  std::size_t tapHandlerCount() const { return tapHandlers_.size(); }
  bool hasLinks() const { return !tapHandlers_.empty(); }

  // Centred and wrapped in `rect` like every node label.
  void paint(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& textColor,
             const QColor& linkColor) const;
  // The index of the link (among the links) under the point, laid out as paint() does.
  std::optional<std::size_t> linkAt(const QPointF& point, const QRectF& rect, const QFont& font) const;
  // What a tap on the n-th link does: onLinkTap, then the link opens.
  void tapLink(std::size_t index) const;

 private:
  void layOut(QTextLayout& layout, const QRectF& rect) const;

  std::string text_;
  std::string segmentedText_;
  std::vector<TextSegment> linkSegments_;
  std::vector<std::function<void()>> tapHandlers_;
  std::function<void()> onLinkTap_;
};

}  // namespace velmora

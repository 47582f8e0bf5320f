/*
 * Draws what other members select: the marquees first, then an outline around each selected node,
 * over a blurred shadow if the node is being dragged. paint maps canvas units to view pixels with
 * zoom and viewOffset. The shadow is built in an off-screen mask whose alpha values are blurred
 * separately and then written back. peerSelectionNeedsRepaint compares two painters to decide
 * whether a new paint is due.
 */
#include "app/canvas/painters/peer_selection_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "app/canvas/painters/view_scroll.h"

namespace velmora {

namespace {

constexpr double kDragShadowSigma = 14;
// View pixels, so the shadow falls equally far below the node at every zoom.
constexpr double kDragShadowDrop = 14;

// One pass of a running box average of radius r over the alpha bytes, along rows or columns.
void boxBlurAlpha(std::vector<int>& alpha, int width, int height, int radius, bool alongRows) {
  const int lines = alongRows ? height : width;
  const int length = alongRows ? width : height;
  std::vector<int> line(static_cast<std::size_t>(length));
  const int span = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> int& {
      return alongRows ? alpha[static_cast<std::size_t>(l * width + i)] : alpha[static_cast<std::size_t>(i * width + l)];
    };
    // The window still needs the old values after at(i) has been overwritten, so each line is
    // averaged from a copy.
    for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
    int sum = 0;
    // Positions outside the line count as 0, which lets the shadow fade out at the edges of the
    // mask.
    auto value = [&](int i) { return i < 0 || i >= length ? 0 : line[static_cast<std::size_t>(i)]; };
    for (int i = -radius; i <= radius; ++i) sum += value(i);
    for (int i = 0; i < length; ++i) {
      at(i) = sum / span;
      // Slides the window by one: with radius 2, going from i = 5 to 6 adds value 8 and drops
      // value 3. The cost per pixel thus does not grow with the radius.
      sum += value(i + radius + 1) - value(i - radius);
    }
  }
}

// A rounded rectangle filled black at alpha 128 with a Gaussian blur of the given sigma, drawn
// as three box passes per axis (their variances add up to sigma²).
void drawBlurredShadow(QPainter& painter, const QRectF& rect, double radius, double sigma) {
  // Room for the blur to spread: 42 px on each side for sigma 14, which is also the reach of three
  // passes of radius 14.
  const int margin = static_cast<int>(std::ceil(3 * sigma));
  const QRect area = rect.toAlignedRect().adjusted(-margin, -margin, margin, margin);
  if (area.isEmpty()) return;
  QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    // The inner block ends this painter before the pixels of the mask are read.
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing);
    maskPainter.setPen(Qt::NoPen);
    maskPainter.setBrush(QColor(0, 0, 0, 128));
    maskPainter.drawRoundedRect(rect.translated(-area.topLeft()), radius, radius);
  }
  const int w = mask.width();
  const int h = mask.height();
  std::vector<int> alpha(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y * w + x)] = qAlpha(row[x]);
  }
  // Solves 3 × ((2r + 1)² − 1) / 12 = sigma² for r. Sigma 14 gives 13.51, rounded to 14, so each
  // box is 29 px wide.
  const int boxRadius = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
  for (int pass = 0; pass < 3; ++pass) {
    boxBlurAlpha(alpha, w, h, boxRadius, true);
    boxBlurAlpha(alpha, w, h, boxRadius, false);
  }
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
    // Black has zero colour channels, so the value is valid premultiplied whatever the alpha.
    for (int x = 0; x < w; ++x) row[x] = qRgba(0, 0, 0, alpha[static_cast<std::size_t>(y * w + x)]);
  }
  painter.drawImage(area.topLeft(), mask);
}

}  // namespace

void PeerSelectionPainter::paint(QPainter& painter, const QSizeF&) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  auto toView = [this](const QPointF& p) { return p * zoom + viewOffset; };
  if (peerMarquees) {
    for (const PeerMarquee& marquee : *peerMarquees) {
      const QRectF r(toView(marquee.rect.topLeft()), toView(marquee.rect.bottomRight()));
      QColor fill = marquee.color;
      fill.setAlphaF(0.1f);
      painter.fillRect(r, fill);
      painter.setPen(QPen(marquee.color, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(r);
    }
  }
  if (!peerSelections.empty() && nodes) {
    // Gap and corner follow the zoom only within limits: 4 and 5 px at zoom 1, 2 and 2 px at zoom
    // 0.25, 8 and 9 px at zoom 3.
    const double margin = std::clamp(4 * zoom, 2.0, 8.0);
    const double corner = std::clamp(5 * zoom, 2.0, 9.0);
    for (const MindMapNode& node : *nodes) {
      const auto entry = peerSelections.find(node.id());
      if (entry == peerSelections.end()) continue;
      const QRectF outline = QRectF(toView({node.x(), node.y()}), toView({node.x() + node.width(), node.y() + node.height()}))
                                 .adjusted(-margin, -margin, margin, margin);
      // Drawn before the outline, so that the outline stays crisp on top of it.
      if (entry->second) drawBlurredShadow(painter, outline.translated(0, kDragShadowDrop), corner, kDragShadowSigma);
      painter.setPen(QPen(outlineColor, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(outline, corner, corner);
    }
  }
  painter.restore();
}

bool PeerSelectionPainter::peerSelectionNeedsRepaint(const PeerSelectionPainter& old) const {
  // With nothing to draw before and after, a change of the nodes or the view leaves no pixel.
  const auto drawsNothing = [](const PeerSelectionPainter& p) {
    return p.peerSelections.empty() && (!p.peerMarquees || p.peerMarquees->empty());
  };
  if (drawsNothing(*this) && drawsNothing(old)) return false;
  // Nodes and marquees are compared by pointer, so a change to them must arrive as a new vector;
  // the selections are compared by content. An offset going from 10.25 to 13.25 needs no repaint,
  // one going to 13.5 does.
  return !movesWithScroll(viewOffset, old.viewOffset) || zoom != old.zoom || nodes != old.nodes || peerMarquees != old.peerMarquees ||
         outlineColor != old.outlineColor || peerSelections != old.peerSelections;
}

}  // namespace velmora

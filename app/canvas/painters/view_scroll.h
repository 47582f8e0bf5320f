#pragma once

#include <cmath>

#include <QPointF>

namespace velmora {

// The view keeps the part of its offset below a pixel in its transform and scrolls by the whole
// pixels, which moves what is already painted. A layer drawn from the offset is then still right
// when the two offsets differ by whole pixels only.
inline bool movesWithScroll(const QPointF& offset, const QPointF& old) {
  auto fraction = [](double v) { return v - std::floor(v); };
  return fraction(offset.x()) == fraction(old.x()) && fraction(offset.y()) == fraction(old.y());
}

}  // namespace velmora

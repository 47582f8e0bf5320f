#pragma once

#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>

namespace velmora {

// A stroke's points as a pen node stores them: the text of its `penPoints` and the box the
// values are fractions of.
struct EncodedPenPoints {
  std::string text;
  QRectF box;
};

// "x,y" per point, joined by blanks; each value is the fraction of the box (a side below 1
// counting as 1). An empty list gives an empty text and the box (0, 0, 0, 0).
EncodedPenPoints encodePenPoints(const std::vector<QPointF>& points);
// Five decimals without trailing zeros or a final ".", whatever the process locale: "0.33333",
// "0.5", "1". Readers in every locale split the text at ",".
std::string formatPenValue(double value);

}  // namespace velmora

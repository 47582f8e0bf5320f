/*
 * Writes a stroke as text whose coordinates are relative to its bounding box, and returns that box
 * so the stroke can be placed again. The points (10, 20) and (30, 60) give "0,0 1,1" with a box 20
 * wide and 40 high.
 */
#include "app/canvas/pen/pen_points_text.h"

#include <charconv>

#include "app/canvas/painters/pen_geometry.h"

namespace velmora {

std::string formatPenValue(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  // Zeros are cut only behind a decimal point: "0.50000" becomes "0.5", and "1.00000" becomes "1."
  // and then loses the point.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  // A value that rounds to zero from below would read "-0".
  if (text == "-0") text = "0";
  return text;
}

EncodedPenPoints encodePenPoints(const std::vector<QPointF>& points) {
  const QRectF box = pointsBoundingBox(points);
  const double width = penExtent(box.width());
  const double height = penExtent(box.height());
  std::string text;
  for (const QPointF& p : points) {
    if (!text.empty()) text += ' ';
    text += formatPenValue((p.x() - box.left()) / width);
    text += ',';
    text += formatPenValue((p.y() - box.top()) / height);
  }
  return {std::move(text), box};
}

}  // namespace velmora

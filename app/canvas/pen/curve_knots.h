#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QPointF>

namespace velmora {

// A knot is an index into a curve's points; knot lists are increasing and hold the first and
// the last index.

// The curve with the point of knot `knot` moved onto `target`: the stretch between the two
// neighbouring knots follows with a smooth falloff (6u⁵ − 15u⁴ + 10u³), the neighbours stay. An
// unchanged copy for a knot out of range or a target on the knot's point.
std::vector<QPointF> deformAtKnot(const std::vector<QPointF>& points, const std::vector<std::size_t>& knots,
                                  std::size_t knot, const QPointF& target);

// The knot (its position in `knots`) nearest to c within `radius`; of equally near knots the
// first.
std::optional<std::size_t> nearestKnot(const std::vector<QPointF>& points, const std::vector<std::size_t>& knots,
                                       const QPointF& c, double radius);

}  // namespace velmora

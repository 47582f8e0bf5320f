/*
 * Works out order numbers for brainstorms and stores nothing; the caller saves the results. One
 * function finds a number for appending, the other renumbers a list around an inserted record.
 */
#include "app/model/library/brainstorm_order.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmora {

double orderAfter(const std::vector<Brainstorm>& others) {
  double largest = 0;
  bool found = false;
  for (const Brainstorm& brainstorm : others) {
    if (std::isnan(brainstorm.order())) continue;
    // The first number replaces the starting 0, so negative orders work: -5 and -3 give -2.
    largest = found ? std::max(largest, brainstorm.order()) : brainstorm.order();
    found = true;
  }
  return found ? largest + 1 : 1;
}

std::vector<Brainstorm> renumberedWith(std::vector<Brainstorm> siblings, const Brainstorm& moved,
                                       std::int64_t index) {
  std::erase_if(siblings, [&](const Brainstorm& b) { return b.id() == moved.id(); });
  const auto at = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(siblings.size()));
  siblings.insert(std::next(siblings.begin(), static_cast<std::ptrdiff_t>(at)), moved);

  std::vector<Brainstorm> changed;
  for (std::size_t position = 0; position < siblings.size(); ++position) {
    // With A, B, C at 10, 20, 30, moving C to index 1 leaves A at 10 and returns C with 20 and B
    // with 30.
    const double order = static_cast<double>(position + 1) * 10;
    // A NaN order never equals its target, so it is always rewritten.
    if (siblings[position].order() != order) changed.push_back(siblings[position].copyWith({.order = order}));
  }
  return changed;
}

}  // namespace velmora

/*
 * Stores brainstorms and defines their display order. Sorting reads the whole box and compares
 * with compareBrainstorms, which relies on compareOrders to rank every double, so the sort gets a
 * consistent order even for NaN.
 */
#include "app/data/repositories/brainstorm_repository.h"

#include <algorithm>
#include <cmath>

#include "app/data/repositories/box_accessors.h"

namespace velmora {

void BrainstormRepository::saveBrainstorm(const Brainstorm& brainstorm) const {
  brainstormsBox().put(brainstorm);
}

void BrainstormRepository::saveBrainstorms(const std::vector<Brainstorm>& brainstorms) const {
  brainstormsBox().putAll(brainstorms);
}

Brainstorm BrainstormRepository::createBrainstorm(std::string name, std::int64_t colorIndex,
                                                  std::optional<std::string> description) const {
  Brainstorm brainstorm({.id = newId(),
                         .name = std::move(name),
                         .description = std::move(description),
                         .colorIndex = colorIndex,
                         .createdAt = DateTime::now()});
  // Stored before it is returned, so a caller that then sets the space has to save the changed
  // copy again.
  saveBrainstorm(brainstorm);
  return brainstorm;
}

std::optional<Brainstorm> BrainstormRepository::findBrainstorm(std::string_view id) const {
  return findRecord(brainstormsBox, [&](const Brainstorm& b) { return b.id() == id; });
}

void BrainstormRepository::deleteBrainstormRecord(std::string_view id) const {
  brainstormsBox().remove(id);
}

std::vector<Brainstorm> BrainstormRepository::sortedBrainstorms() const {
  std::vector<Brainstorm> brainstorms = brainstormsBox().values();
  // The sort is stable, so brainstorms with equal order and creation time keep their box order.
  std::stable_sort(brainstorms.begin(), brainstorms.end(), compareBrainstorms);
  return brainstorms;
}

bool compareBrainstorms(const Brainstorm& a, const Brainstorm& b) {
  if (const int byOrder = compareOrders(a.order(), b.order()); byOrder != 0) return byOrder < 0;
  return a.createdAt() > b.createdAt();
}

int compareOrders(double a, double b) {
  const bool aIsNan = std::isnan(a);
  const bool bIsNan = std::isnan(b);
  // Handled before the comparisons below, which are both false for NaN. A NaN in a alone gives 1 -
  // 0 = 1, in b alone 0 - 1 = -1, and in both 0.
  if (aIsNan || bIsNan) return static_cast<int>(aIsNan) - static_cast<int>(bIsNan);
  if (a < b) return -1;
  if (a > b) return 1;
  // Equal as numbers: only the zeros' signs can still differ.
  return static_cast<int>(std::signbit(b)) - static_cast<int>(std::signbit(a));
}

}  // namespace velmora

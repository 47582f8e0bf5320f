#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/brainstorm.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The brainstorms of the box "brainstorms".
class BrainstormRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  void saveBrainstorm(const Brainstorm& brainstorm) const;
  // In one write.
  void saveBrainstorms(const std::vector<Brainstorm>& brainstorms) const;
  // A new id, created now, no folder, order 0 and no space: the caller sets the space.
  Brainstorm createBrainstorm(std::string name, std::int64_t colorIndex,
                              std::optional<std::string> description = std::nullopt) const;
  std::optional<Brainstorm> findBrainstorm(std::string_view id) const;
  void deleteBrainstormRecord(std::string_view id) const;
  // All brainstorms, ordered by compareBrainstorms.
  std::vector<Brainstorm> sortedBrainstorms() const;
};

// True when a comes before b: by `order` ascending (compareOrders), then newest createdAt first.
bool compareBrainstorms(const Brainstorm& a, const Brainstorm& b);

// A total order of reals, negative, 0 or positive: -0.0 before 0.0, and NaN after every
// number (and equal to itself), so sorting never meets an unordered pair.
int compareOrders(double a, double b);

}  // namespace velmora

#pragma once

#include <cstdint>
#include <vector>

#include "app/data/records/brainstorm.h"

namespace velmora {

// The order that puts a brainstorm after all of `others`: 1 above the largest, 1 when there
// are none. NaN orders are left out, they already sort after every number.
double orderAfter(const std::vector<Brainstorm>& others);

// Places `moved` at `index` among `siblings` (sorted as the list sorts; `moved` may be among
// them and is taken out first) and numbers the result 10, 20, 30, ... The index is clamped to
// the siblings without `moved`. Gives only the records whose order changes, with their new
// order, so that unchanged records are not written again.
std::vector<Brainstorm> renumberedWith(std::vector<Brainstorm> siblings, const Brainstorm& moved,
                                       std::int64_t index);

}  // namespace velmora

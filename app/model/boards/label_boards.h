#pragma once

#include <vector>

#include "app/data/records/label.h"
#include "app/data/records/task.h"

namespace velmora {

// Older labels were stored without a board: each such label, in list order, takes the board of
// the first card (in the given key order) that carries it. Gives the labels to store again;
// labels that no card carries stay without a board and are not listed.
std::vector<Label> labelsWithCardBoards(const std::vector<Label>& labels, const std::vector<Task>& tasks);

}  // namespace velmora

#pragma once

#include <QString>

#include <string>
#include <vector>

#include "app/data/records/label.h"

namespace velmora {

// The labels a board offers: its own and those of no board, in the list's own order.
std::vector<Label> labelsOfBoard(const std::vector<Label>& labels, const std::string& boardId);

// Of these, the ones whose name holds `query`, both lower-cased; the query is taken as typed
// (not trimmed), and an empty one keeps every label.
std::vector<Label> labelsMatching(const std::vector<Label>& labels, const QString& query);

// Takes the first occurrence of `id` out, or appends it when it is not there.
std::vector<std::string> toggledLabelSelection(std::vector<std::string> selected, const std::string& id);

}  // namespace velmora

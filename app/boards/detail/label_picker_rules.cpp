/*
 * Narrows a list of labels to those a board offers and a query matches, and switches one id in a
 * selection. The functions work on copies and keep no state, so the caller must take the returned
 * list.
 */
#include "app/boards/detail/label_picker_rules.h"

#include <algorithm>

namespace velmora {

std::vector<Label> labelsOfBoard(const std::vector<Label>& labels, const std::string& boardId) {
  std::vector<Label> offered;
  for (const Label& label : labels) {
    if (!label.boardId() || *label.boardId() == boardId) offered.push_back(label);
  }
  return offered;
}

std::vector<Label> labelsMatching(const std::vector<Label>& labels, const QString& query) {
  if (query.isEmpty()) return labels;
  const QString needle = query.toLower();
  std::vector<Label> found;
  for (const Label& label : labels) {
    if (QString::fromStdString(label.name()).toLower().contains(needle)) found.push_back(label);
  }
  return found;
}

std::vector<std::string> toggledLabelSelection(std::vector<std::string> selected, const std::string& id) {
  // An id held twice stays selected after one call: toggling "a" in a, b, a leaves b, a.
  if (const auto found = std::ranges::find(selected, id); found != selected.end()) {
    selected.erase(found);
  } else {
    selected.push_back(id);
  }
  return selected;
}

}  // namespace velmora

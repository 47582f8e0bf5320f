#pragma once

#include <QColor>

#include <string>
#include <vector>

#include "app/theme/theme_palette.h"

namespace velmora {

class DateTime;
class Label;
class Task;

// The colour of a priority, compared with the stored text exactly; unknown texts are muted.
QColor priorityColor(const ThemePalette& palette, const std::string& priority);

// The colours of the card's labels, in the order of its label ids; ids naming no label are
// skipped, and an id found twice in the list takes the first label.
std::vector<QColor> cardLabelColors(const ThemePalette& palette, const Task& task, const std::vector<Label>& labels);

// The items of every checklist of the card (its old subtasks do not count).
struct ChecklistProgress {
  int done = 0;
  int total = 0;
  bool allDone() const { return total > 0 && done == total; }
};
ChecklistProgress checklistProgressOf(const Task& task);

// Month "/" day of the local date without leading zeros ("3/7" for 7 March).
std::string shortDeadlineText(const DateTime& deadline);

}  // namespace velmora

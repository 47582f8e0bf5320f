/*
 * Works out the small facts shown on a card from its task record: colours for priority and labels,
 * checklist progress and a short deadline.
 */
#include "app/boards/card_facts.h"

#include "app/model/colours/label_color.h"
#include "app/data/records/label.h"
#include "app/data/records/task.h"

namespace velmora {

QColor priorityColor(const ThemePalette& palette, const std::string& priority) {
  if (priority == "high") return QColor(0xEF, 0x44, 0x44);
  if (priority == "medium") return QColor(0xF5, 0x9E, 0x0B);
  if (priority == "low") return QColor(0x10, 0xB9, 0x81);
  // Any other text, the empty one included, gets the theme's muted colour.
  return palette.preset.textMuted;
}

// The colours follow the order of the task's tags, not that of the labels. A tag that matches no
// label adds no colour, so the result can be shorter than the tag list.
std::vector<QColor> cardLabelColors(const ThemePalette& palette, const Task& task, const std::vector<Label>& labels) {
  std::vector<QColor> colors;
  for (const std::string& id : task.tags()) {
    for (const Label& label : labels) {
      if (label.id() == id) {
        colors.push_back(labelColor(palette, label));
        break;
      }
    }
  }
  return colors;
}

// Counts across all checklists together: 1 of 2 done in one and 0 of 3 in another gives 1 of 5.
ChecklistProgress checklistProgressOf(const Task& task) {
  ChecklistProgress progress;
  for (const Checklist& checklist : task.checklists()) {
    for (const ChecklistItem& item : checklist.items()) {
      ++progress.total;
      if (item.isCompleted()) ++progress.done;
    }
  }
  return progress;
}

std::string shortDeadlineText(const DateTime& deadline) {
  const DateTimeFields local = deadline.toLocal().fields();
  // Month before day, without leading zeros or a year, as in "3/7" for the seventh of March.
  return std::to_string(local.month) + "/" + std::to_string(local.day);
}

}  // namespace velmora

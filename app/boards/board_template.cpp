/*
 * Holds the fixed column sets for new boards and builds the one-line text that describes each of
 * them.
 */
#include "app/boards/board_template.h"

namespace velmora {

const std::vector<BoardTemplate>& boardTemplates() {
  // Built at the first call and kept until the process ends, so references to the list stay valid
  // between calls.
  static const std::vector<BoardTemplate> templates{
      {"kanban", {"todo", "in Progress", "done"}},
      {"simple", {"todo", "done"}},
      {"sprint", {"backlog", "todo", "in Progress", "review", "done"}},
      {"content", {"idea", "draft", "review", "published"}},
      {"bugs", {"reported", "confirmed", "fixing", "released"}},
      {"empty", {}},
  };
  return templates;
}

std::string templatePreview(const BoardTemplate& boardTemplate) {
  if (boardTemplate.columns.empty()) return "no columns \u2013 add them on the board";
  std::string text;
  for (const std::string& column : boardTemplate.columns) {
    if (!text.empty()) text += "  \u00B7  ";
    text += column;
  }
  return text;
}

}  // namespace velmora

#pragma once

#include <array>
#include <string>
#include <vector>

namespace velmora {

// A fixed set of columns a new board can start with.
struct BoardTemplate {
  std::string name;
  std::vector<std::string> columns;
};

// In the order the new-board dialog offers them; "kanban" comes first and is the default.
const std::vector<BoardTemplate>& boardTemplates();

// The columns joined by "  ·  ", or a hint when the template has none.
std::string templatePreview(const BoardTemplate& boardTemplate);

}  // namespace velmora

/*
 * Gives each sidebar area its fixed text; a value outside the enum falls past the switch and reads
 * as brainstorm.
 */
#include "app/data/providers/shell_state_providers.h"

namespace velmora {

std::string_view sidebarAreaText(SidebarArea area) {
  switch (area) {
    case SidebarArea::brainstorm: return "SidebarArea.brainstorm";
    case SidebarArea::boards: return "SidebarArea.boards";
    case SidebarArea::weekplan: return "SidebarArea.weekplan";
  }
  return "SidebarArea.brainstorm";
}

}  // namespace velmora

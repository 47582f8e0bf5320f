#pragma once

#include <array>
#include <string_view>

#include "app/data/providers/shell_state_providers.h"
#include "app/ui/icons.h"

namespace velmora {

class StateContainer;

// What the sidebar shows of one area: the page it belongs to, its icon, and the label that is
// both the button's tooltip and the panel's title.
struct SidebarAreaInfo {
  SidebarArea area;
  std::string_view route;
  icons::Icon icon;
  const char* label;
};

inline constexpr std::array<SidebarAreaInfo, 3> kSidebarAreas{{
    {SidebarArea::brainstorm, "/brainstorm", icons::brainstorm, "Brainstorms"},
    {SidebarArea::boards, "/tasks", icons::boardsArea, "Boards"},
    {SidebarArea::weekplan, "/home", icons::calendar, "Calendar"},
}};

const SidebarAreaInfo& sidebarAreaInfo(SidebarArea area);

// Opens the panel on the area; on the area it already shows, closes it instead.
void selectSidebarArea(StateContainer& container, SidebarArea area);

}  // namespace velmora

/*
 * Looks up an area's entry in the fixed table and switches the sidebar through two container
 * values, the open flag and the area.
 */
#include "app/shell/sidebar/sidebar_areas.h"

#include "app/core/state_container.h"

namespace velmora {

const SidebarAreaInfo& sidebarAreaInfo(SidebarArea area) {
  for (const SidebarAreaInfo& info : kSidebarAreas) {
    if (info.area == area) return info;
  }
  return kSidebarAreas.front();
}

void selectSidebarArea(StateContainer& container, SidebarArea area) {
  const bool open = container.read(sidebarOpenProvider);
  if (open && container.read(sidebarAreaProvider) == area) {
    container.notifier(sidebarOpenProvider).set(false);
    return;
  }
  // The area goes first, so a panel that opens does so on the new area.
  container.notifier(sidebarAreaProvider).set(area);
  container.notifier(sidebarOpenProvider).set(true);
}

}  // namespace velmora

/*
 * Looks up the area's entry for its icon and label, so the base button can paint and react without
 * knowing about areas.
 */
#include "app/shell/sidebar/views/sidebar_area_button.h"

#include "app/shell/sidebar/sidebar_areas.h"

namespace velmora {

SidebarAreaButton::SidebarAreaButton(SidebarArea area, std::function<void()> onTap, QWidget* parent)
    : SidebarIconButton(sidebarAreaInfo(area).icon, QString::fromUtf8(sidebarAreaInfo(area).label), kSize,
                        std::move(onTap), parent),
      area_(area) {}

}  // namespace velmora

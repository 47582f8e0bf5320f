/*
 * Builds one button for each entry of the area table, plus Collapse, and keeps the highlight in
 * step with the shared area state. A tapped tab does not mark itself: it calls selectSidebarArea,
 * and the subscription to the area provider leads to showArea, which sets the mark on the tabs.
 */
#include "app/shell/sidebar/views/sidebar_area_tabs.h"

#include <QHBoxLayout>

#include "app/shell/sidebar/sidebar_areas.h"
#include "app/shell/sidebar/views/sidebar_area_button.h"
#include "app/ui/widgets/focus_order.h"

namespace velmora {

SidebarAreaTabs::SidebarAreaTabs(StateContainer& container, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 4);
  row->setSpacing(0);
  for (const SidebarAreaInfo& info : kSidebarAreas) {
    // Copied for the callback to keep; the container is held by reference and must outlive the
    // tabs.
    const SidebarArea area = info.area;
    auto* tab = new SidebarAreaButton(area, [&container, area] { selectSidebarArea(container, area); });
    row->addWidget(tab);
    row->addSpacing(4);
    tabs_.push_back(tab);
  }
  row->addStretch(1);
  collapse_ = new SidebarIconButton(icons::collapse, QStringLiteral("Collapse"), 32,
                                    [&container] { container.notifier(sidebarOpenProvider).set(false); });
  row->addWidget(collapse_, 0, Qt::AlignVCenter);
  // Left and Right go from tab to tab, as along the rail's buttons Up and Down do.
  setArrowKeyGroup(this, Qt::Horizontal);
  areaSubscription_ = container.listen(sidebarAreaProvider, [this](SidebarArea area) { showArea(area); });
  // Tabs start unselected, so the current area is marked here without waiting for a change.
  showArea(container.read(sidebarAreaProvider));
}

SidebarAreaButton* SidebarAreaTabs::tab(SidebarArea area) const {
  for (SidebarAreaButton* tab : tabs_) {
    if (tab->area() == area) return tab;
  }
  // Null when no tab stands for the area.
  return nullptr;
}

void SidebarAreaTabs::showArea(SidebarArea area) {
  for (SidebarAreaButton* tab : tabs_) tab->setSelected(tab->area() == area);
}

}  // namespace velmora

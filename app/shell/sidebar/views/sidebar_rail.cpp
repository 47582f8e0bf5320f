/*
 * Stacks the area buttons, a rule and Settings in the narrow column of the closed sidebar. Taps on
 * an area go to selectSidebarArea with the container, but the highlight comes from the router:
 * each location change runs showRoute(), which compares the location with the areas' routes. The
 * rail therefore marks the page on show, whereas the tabs of the open panel mark the chosen area.
 */
#include "app/shell/sidebar/views/sidebar_rail.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/shell/frame/app_router.h"
#include "app/shell/sidebar/sidebar_areas.h"
#include "app/shell/sidebar/views/sidebar_area_button.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/focus_order.h"

namespace velmora {
namespace {

// The short rule between the area buttons and Settings.
class SidebarRailDivider : public QWidget {
 public:
  SidebarRailDivider() { setFixedSize(24, 1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), paletteOf(this).preset.border); }
};

}  // namespace

SidebarRail::SidebarRail(StateContainer& container, AppRouter& router, SidebarActions actions, QWidget* parent)
    : QWidget(parent), router_(router) {
  setObjectName("sidebarRail");
  auto* column = new QVBoxLayout(this);
  // Margins of 8 px on both sides of a 40 px button make 56 px across.
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(0);
  for (const SidebarAreaInfo& info : kSidebarAreas) {
    const SidebarArea area = info.area;
    auto* button = new SidebarAreaButton(area, [&container, area] { selectSidebarArea(container, area); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    areaButtons_.push_back(button);
  }
  column->addSpacing(6);
  column->addWidget(new SidebarRailDivider, 0, Qt::AlignHCenter);
  column->addSpacing(6);
  // The actions are copied into the callback, as the constructor's parameter is gone by the time
  // of a tap. If openSettings is empty, the tap does nothing.
  settings_ = new SidebarIconButton(icons::gear, QStringLiteral("Settings"), 40, [this, actions] {
    if (actions.openSettings) actions.openSettings(this);
  });
  column->addWidget(settings_, 0, Qt::AlignHCenter);
  // Spare height gathers below Settings, so the buttons keep their places at the top.
  column->addStretch(1);
  setArrowKeyGroup(this, Qt::Vertical);
  connect(&router_, &AppRouter::locationChanged, this, &SidebarRail::showRoute);
  // Marks the page already open, before any location change arrives.
  showRoute();
}

SidebarAreaButton* SidebarRail::areaButton(SidebarArea area) const {
  for (SidebarAreaButton* button : areaButtons_) {
    if (button->area() == area) return button;
  }
  // Null when no button stands for the area, so callers test the result before using it.
  return nullptr;
}

void SidebarRail::showRoute() {
  for (SidebarAreaButton* button : areaButtons_) {
    // Only an exact match counts; a location that is no area's route leaves all the buttons
    // unmarked.
    button->setSelected(router_.location() == sidebarAreaInfo(button->area()).route);
  }
}

}  // namespace velmora

#pragma once

#include <QWidget>

#include <vector>

#include "app/core/state_container.h"
#include "app/shell/sidebar/views/sidebar_actions.h"

namespace velmora {

class AppRouter;
class SidebarAreaButton;
class SidebarIconButton;

// The closed sidebar: one button per area, highlighted by the page shown (the route), and the
// Settings button. Its buttons never navigate: an area button opens the panel on that area.
class SidebarRail : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 56;
  static constexpr int kHeight = 203;

  SidebarRail(StateContainer& container, AppRouter& router, SidebarActions actions, QWidget* parent = nullptr);

  SidebarAreaButton* areaButton(SidebarArea area) const;
  SidebarIconButton* settingsButton() const { return settings_; }

 private:
  void showRoute();

  AppRouter& router_;
  std::vector<SidebarAreaButton*> areaButtons_;
  SidebarIconButton* settings_;
};

}  // namespace velmora

#pragma once

#include <QWidget>

#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/shell_state_providers.h"

namespace velmora {

class SidebarAreaButton;
class SidebarIconButton;

// The row of area tabs at the top of the open panel, highlighted by the area the panel shows,
// and the Collapse button. The tab of the area already shown closes the panel.
class SidebarAreaTabs : public QWidget {
  Q_OBJECT

 public:
  explicit SidebarAreaTabs(StateContainer& container, QWidget* parent = nullptr);

  SidebarAreaButton* tab(SidebarArea area) const;
  SidebarIconButton* collapseButton() const { return collapse_; }

 private:
  void showArea(SidebarArea area);

  std::vector<SidebarAreaButton*> tabs_;
  SidebarIconButton* collapse_;
  Subscription areaSubscription_;
};

}  // namespace velmora

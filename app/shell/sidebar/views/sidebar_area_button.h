#pragma once

#include <functional>

#include "app/data/providers/shell_state_providers.h"
#include "app/shell/sidebar/views/sidebar_icon_button.h"

namespace velmora {

// The 40 px button of one sidebar area, with the area's icon and label.
class SidebarAreaButton : public SidebarIconButton {
  Q_OBJECT

 public:
  static constexpr int kSize = 40;

  SidebarAreaButton(SidebarArea area, std::function<void()> onTap, QWidget* parent = nullptr);

  SidebarArea area() const { return area_; }

 private:
  SidebarArea area_;
};

}  // namespace velmora

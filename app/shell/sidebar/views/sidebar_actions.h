#pragma once

#include <functional>

class QWidget;

namespace velmora {

// What the sidebar hands to the rest of the program.
struct SidebarActions {
  // Opens the settings dialog at its default section, over the given view, without waiting
  // for it. Without one the Settings entries only close the panel.
  std::function<void(QWidget* context)> openSettings;
};

}  // namespace velmora

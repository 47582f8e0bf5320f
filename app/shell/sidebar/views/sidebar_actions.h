#pragma once

#include <functional>

class QWidget;

namespace velmora {

// What the sidebar hands to the rest of the program.
struct SidebarActions {
  // Opens the settings dialog at its default section, over the given view, without waiting
  // for it. Empty until the dialog exists: the Settings entries then only close the panel.
  std::function<void(QWidget* context)> openSettings;
};

}  // namespace velmora

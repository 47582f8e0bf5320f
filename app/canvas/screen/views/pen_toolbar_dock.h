#pragma once

#include <vector>

#include "app/core/state_container.h"

class QWidget;

namespace velmora {

class BrainstormCanvasState;
class PenToolbar;

// Holds the pen toolbar over the canvas area while the pen is on: its card 64 px from the top,
// beside the sidebar panel like the canvas toolbar. Picking a colour or a width switches the
// eraser off, so the next stroke draws.
class PenToolbarDock {
 public:
  static constexpr int kTop = 64;
  static constexpr int kLeft = 80;
  static constexpr int kLeftBesideSidebar = 304;

  PenToolbarDock(StateContainer& container, BrainstormCanvasState& state, QWidget* area);

  PenToolbar* toolbar() const { return toolbar_; }
  // Shows or hides the toolbar and hands it the state's pen values.
  void refresh();

 private:
  StateContainer& container_;
  BrainstormCanvasState& state_;
  PenToolbar* toolbar_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace velmora

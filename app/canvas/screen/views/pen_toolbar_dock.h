#pragma once

#include <QPointer>

#include "app/canvas/screen/views/canvas_toolbar_dock.h"
#include "app/core/state_container.h"

class QWidget;

namespace velmora {

class BrainstormCanvasState;
class PenToolbar;

// Holds the pen toolbar over the canvas area while the pen is on: its card 64 px from the top,
// its left edge with the canvas toolbar's, so the two glide together when the sidebar opens.
// Picking a colour or a width switches the eraser off, so the next stroke draws.
class PenToolbarDock {
 public:
  static constexpr int kTop = 64;

  PenToolbarDock(StateContainer& container, BrainstormCanvasState& state, QWidget* area,
                 CanvasToolbarDock* lineUpWith);

  PenToolbar* toolbar() const { return toolbar_; }
  // Shows or hides the toolbar and hands it the state's pen values.
  void refresh();

 private:
  void place();

  BrainstormCanvasState& state_;
  PenToolbar* toolbar_;
  QPointer<CanvasToolbarDock> lineUpWith_;
};

}  // namespace velmora

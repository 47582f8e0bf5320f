/*
 * Creates the toolbar hidden, then on each refresh either hides it or hands it the state's current
 * pen values, sizes it, places it and raises it. The toolbar's callbacks change the pen inside
 * state_.update. Placing also runs whenever the other dock reports a new left edge.
 */
#include "app/canvas/screen/views/pen_toolbar_dock.h"

#include <QWidget>

#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/toolbar/views/pen_toolbar.h"

namespace velmora {

PenToolbarDock::PenToolbarDock(StateContainer& container, BrainstormCanvasState& state, QWidget* area,
                               CanvasToolbarDock* lineUpWith)
    : state_(state), toolbar_(new PenToolbar(container, {}, area)), lineUpWith_(lineUpWith) {
  toolbar_->setObjectName("penToolbar");
  toolbar_->hide();
  if (lineUpWith) QObject::connect(lineUpWith, &CanvasToolbarDock::leftChanged, toolbar_, [this] { place(); });
  refresh();
}

void PenToolbarDock::place() {
  // lineUpWith_ is null when no dock was given or once that dock is destroyed; the fixed left edge
  // then serves.
  const int left = qRound(lineUpWith_ ? lineUpWith_->left() : CanvasToolbarDock::kLeft);
  // The card may sit inside the widget, so its offset is taken off: with the card at (12, 12) and
  // a left edge of 20, the widget moves to (8, 52).
  const QPoint card = toolbar_->panelRect().topLeft();
  toolbar_->move(left - card.x(), kTop - card.y());
}

void PenToolbarDock::refresh() {
  if (!state_.pen().active()) {
    if (toolbar_->isVisible()) toolbar_->hide();
    return;
  }
  toolbar_->setInputs({
      .color = state_.pen().color(),
      .width = state_.pen().width(),
      .eraserOn = state_.pen().erasing(),
      .onColor =
          [this](std::int64_t color) {
            state_.update([&] {
              state_.pen().setColor(color);
              state_.pen().setErasing(false);
            });
          },
      .onWidth =
          [this](double width) {
            state_.update([&] {
              state_.pen().setWidth(width);
              state_.pen().setErasing(false);
            });
          },
      .onEraser = [this] { state_.update([&] { state_.pen().setErasing(!state_.pen().erasing()); }); },
  });
  toolbar_->resize(toolbar_->sizeHint());
  place();
  if (!toolbar_->isVisible()) toolbar_->show();
  toolbar_->raise();
}

}  // namespace velmora

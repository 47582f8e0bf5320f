#include "app/canvas/screen/canvas_tool_actions.h"

#include "app/canvas/screen/brainstorm_canvas_state.h"

namespace velmora {

void updatePenPointer(BrainstormCanvasState& state) {
  if (state.penMode) {
    state.penPointer.set(state.toCanvas(state.lastPointer));
  } else {
    state.penPointer.set(std::nullopt);
  }
}

void togglePenMode(BrainstormCanvasState& state) {
  state.update([&] {
    state.penMode = !state.penMode;
    updatePenPointer(state);
    if (!state.penMode) state.eraserMode = false;
  });
}

}  // namespace velmora

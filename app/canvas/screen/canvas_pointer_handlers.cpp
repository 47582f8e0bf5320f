#include "app/canvas/screen/canvas_pointer_handlers.h"

#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_connections.h"
#include "app/core/state_container.h"
#include "app/sync/sync_providers.h"

namespace velmora {

CanvasPointerHandlers::CanvasPointerHandlers(StateContainer& container, BrainstormCanvasState& state,
                                             CanvasConnections& connections)
    : container_(container), state_(state), connections_(connections) {}

void CanvasPointerHandlers::updatePenPointer() {
  state_.penPointer.set(state_.penMode ? std::optional<QPointF>(state_.toCanvas(state_.lastPointer)) : std::nullopt);
}

void CanvasPointerHandlers::sendCanvasCursor(const QPointF& p) {
  const QPointF at = state_.toCanvas(p);
  const QRectF visible = state_.visibleCanvasRect(state_.canvasSize);
  container_.notifier(syncControllerProvider)
      .sendCursor(PresencePoint{at.x(), at.y()},
                  PresenceRect{visible.x(), visible.y(), visible.width(), visible.height()}, state_.scale);
}

bool CanvasPointerHandlers::press(const CanvasPointerEvent& event) {
  const QPointF p = event.position;
  state_.lastPointer = p;
  updatePenPointer();
  state_.pointerDownAt = p;
  const bool ctrl = event.modifiers.testFlag(Qt::ControlModifier);
  // The middle button and Ctrl with the primary button pan; they select nothing.
  if (event.buttons != CanvasPointerEvent::kPrimaryButton || ctrl) return false;
  if (const std::optional<ConnectionRoute> route = connections_.hitConnection(p)) {
    state_.update([&] {
      state_.selectedConnection = route;
      state_.selectedIds.clear();
    });
    state_.requestCanvasFocus();
    return true;
  }
  return false;
}

void CanvasPointerHandlers::move(const CanvasPointerEvent& event) {
  const QPointF p = event.position;
  state_.lastPointer = p;
  updatePenPointer();
  sendCanvasCursor(p);
  if (!state_.panning && !state_.marqueeActive) {
    const std::optional<ConnectionRoute> route = connections_.hitConnection(p);
    if (route != state_.hoveredConnection) state_.update([&] { state_.hoveredConnection = route; });
  }
  if (state_.linkSourceId) {
    connections_.updateConnectionDrag(p);
    connections_.refreshLinkDraft();
  }
}

void CanvasPointerHandlers::release(const CanvasPointerEvent& event) {
  if (state_.linkSourceId) connections_.releaseConnectionDrag(event.position);
}

}  // namespace velmora

/*
 * Shows or hides the connection inspector on each refresh, judging by the page's state and the
 * displayed nodes, and passes the panel's delete and colour picks to the CanvasConnections it was
 * given, which must outlive the dock.
 */
#include "app/canvas/screen/views/canvas_connection_properties_dock.h"

#include <QWidget>

#include "app/canvas/panels/views/connection_properties.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_connections.h"

namespace velmora {

const MindMapNode* singleSelectedDisplayedNode(const BrainstormCanvasState& state,
                                               const std::vector<MindMapNode>& displayed) {
  // Exactly one id makes begin() below the whole selection. A selected id that is not displayed
  // gives null, and the pointer returned points into `displayed`, so it holds only while that
  // vector is unchanged.
  if (state.selection().ids().size() != 1) return nullptr;
  for (const MindMapNode& node : displayed) {
    if (node.id() == *state.selection().ids().begin()) return &node;
  }
  return nullptr;
}

CanvasInspectorDock::CanvasInspectorDock(StateContainer& container, CanvasConnections& connections, QWidget* area)
    : QObject(area),
      connections_(connections),
      connectionInspector_(new ConnectionInspector(container, {}, area)) {
  connectionInspector_->hide();
}

void CanvasInspectorDock::refresh(const BrainstormCanvasState& state, const std::vector<MindMapNode>& displayed,
                                  bool brainstormShown) {
  const bool shown =
      brainstormShown && state.connectionSelection().selected() && !singleSelectedDisplayedNode(state, displayed);
  if (!shown) {
    connectionInspector_->hide();
    return;
  }
  connectionInspector_->setInputs({
      .route = *state.connectionSelection().selected(),
      .nodes = displayed,
      .onDelete = [this] { connections_.deleteSelectedConnection(); },
      .onColour = [this](std::int64_t colorIndex) { connections_.setConnectionColor(colorIndex); },
  });
  // The panel's offset inside its widget is taken off so that the panel itself lands on the spot:
  // with an offset of 12, 12 the widget goes to 188, 4.
  const QPoint panel = connectionInspector_->panelRect().topLeft();
  connectionInspector_->move(kLeft - panel.x(), kTop - panel.y());
  if (!connectionInspector_->isVisible()) {
    connectionInspector_->show();
    connectionInspector_->raise();
  }
}

}  // namespace velmora

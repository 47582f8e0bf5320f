#pragma once

#include <QObject>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

class QWidget;

namespace velmora {

class BrainstormCanvasState;
class CanvasConnections;
class ConnectionInspector;

// Holds the connection inspector 200 px from the canvas area's left and 16 px from its top
// while a connection is selected and no single displayed node is (that node's own inspector
// takes the place then).
class CanvasInspectorDock : public QObject {
  Q_OBJECT

 public:
  static constexpr int kLeft = 200;
  static constexpr int kTop = 16;

  CanvasInspectorDock(StateContainer& container, CanvasConnections& connections, QWidget* area);

  void refresh(const BrainstormCanvasState& state, const std::vector<MindMapNode>& displayed, bool brainstormShown);
  ConnectionInspector* connectionInspector() const { return connectionInspector_; }

 private:
  CanvasConnections& connections_;
  ConnectionInspector* connectionInspector_;
};

// The displayed node that is the whole selection, if there is one.
const MindMapNode* singleSelectedDisplayedNode(const BrainstormCanvasState& state,
                                               const std::vector<MindMapNode>& displayed);

}  // namespace velmora

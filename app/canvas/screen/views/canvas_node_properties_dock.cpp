#include "app/canvas/screen/views/canvas_node_properties_dock.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/canvas_connection_properties_dock.h"

namespace velmora {

namespace {
// Below this the strip would show hardly a control; it then reaches past the area's edge.
constexpr int kNodeInspectorMinWidth = 120;
}  // namespace

CanvasNodeInspectorDock::CanvasNodeInspectorDock(StateContainer& container, QWidget* area,
                                                 DeleteSelection deleteSelection, PickImage pickImage)
    : QObject(area),
      container_(container),
      area_(area),
      deleteSelection_(std::move(deleteSelection)),
      pickImage_(std::move(pickImage)) {
  area_->installEventFilter(this);
}

// The inspector goes first: a slider drag it ends on the way out still reaches this dock.
CanvasNodeInspectorDock::~CanvasNodeInspectorDock() { delete inspector_; }

void CanvasNodeInspectorDock::refresh(const BrainstormCanvasState& state, const std::vector<MindMapNode>& displayed,
                                      bool brainstormShown) {
  const MindMapNode* node = brainstormShown ? singleSelectedDisplayedNode(state, displayed) : nullptr;
  if (!node) {
    // Hiding ends a slider drag under way, which closes its undo step.
    if (inspector_) inspector_->hide();
    return;
  }
  NodeInspector::Inputs inputs{
      .node = *node,
      .onInspectorChange = [this](const MindMapNode& changed) { storeChange(changed); },
      .onInspectorDelete = [this] {
        if (deleteSelection_) deleteSelection_();
      },
      .onAddImage = [this, node = *node] { addImage(node); },
      .onSliderStart = [this] { container_.notifier(canvasUndoProvider).beginEdit(kSliderEdit); },
      .onSliderEnd = [this] { container_.notifier(canvasUndoProvider).endEdit(kSliderEdit); },
  };
  if (!inspector_) {
    inspector_ = new NodeInspector(std::move(inputs), area_);
  } else {
    inspector_->setInputs(std::move(inputs));
  }
  place();
  if (!inspector_->isVisible()) inspector_->show();
  // Over the canvas toolbar, which it overlaps near the area's left.
  inspector_->raise();
}

void CanvasNodeInspectorDock::storeChange(const MindMapNode& node) {
  // Silent while a slider drag is open: that drag recorded its one step when it began.
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  container_.notifier(nodesProvider).updateNode(node);
}

void CanvasNodeInspectorDock::addImage(const MindMapNode& node) {
  // The picture arrives after the file was read: its one step is recorded then, and a
  // cancelled or refused choice leaves none behind.
  if (pickImage_) pickImage_(node);
}

bool CanvasNodeInspectorDock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize && inspector_ && inspector_->isVisible()) place();
  return QObject::eventFilter(watched, event);
}

void CanvasNodeInspectorDock::place() {
  inspector_->setPanelWidth(std::max(kNodeInspectorMinWidth, area_->width() - kLeft - kRight));
  const QPoint panel = inspector_->panelRect().topLeft();
  inspector_->move(kLeft - panel.x(), kTop - panel.y());
}

}  // namespace velmora

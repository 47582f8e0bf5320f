#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "app/canvas/panels/views/node_properties.h"
#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

class QWidget;

namespace velmora {

class BrainstormCanvasState;

// Holds the node inspector as a strip along the canvas area's top, 200 px from its left and
// 16 px from its top and right edges, while the selection is one displayed node. Each change
// it reports is one undo step, except that a whole slider drag is one; the picture chooser and
// deletion are the page's.
class CanvasNodeInspectorDock : public QObject {
  Q_OBJECT

 public:
  static constexpr int kLeft = 200;
  static constexpr int kTop = 16;
  static constexpr int kRight = 16;
  static constexpr const char* kSliderEdit = "slider";

  using DeleteSelection = std::function<void()>;
  using PickImage = std::function<void(const MindMapNode&)>;

  CanvasNodeInspectorDock(StateContainer& container, QWidget* area, DeleteSelection deleteSelection,
                          PickImage pickImage);
  ~CanvasNodeInspectorDock() override;

  void refresh(const BrainstormCanvasState& state, const std::vector<MindMapNode>& displayed, bool brainstormShown);
  // Null until a node was first selected alone.
  NodeInspector* inspector() const { return inspector_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void storeChange(const MindMapNode& node);
  void addImage(const MindMapNode& node);
  void place();

  StateContainer& container_;
  QWidget* area_;
  DeleteSelection deleteSelection_;
  PickImage pickImage_;
  QPointer<NodeInspector> inspector_;
};

}  // namespace velmora

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "app/canvas/panels/views/quick_style_bar.h"
#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

class QWidget;

namespace velmora {

class BrainstormCanvasState;

// Holds the quick style bar beside the selected displayed nodes: shown while something is
// selected and no node moves live and no connection drag has moved, rebuilt whenever the live
// boxes change. A bar shown anew starts with no picker open; a bar that goes away ends its
// preview after the frame.
class CanvasStyleBarDock : public QObject {
  Q_OBJECT

 public:
  using DeleteSelection = std::function<void()>;

  CanvasStyleBarDock(StateContainer& container, BrainstormCanvasState& state, QWidget* area,
                     DeleteSelection deleteSelection);

  void refresh(const std::vector<MindMapNode>& displayed, bool brainstormShown);
  // The view moved or zoomed: the bar keeps to the nodes it styles on screen.
  void followView() { rebuild(); }
  QuickStyleBar* bar() const { return bar_; }

 private:
  void rebuild();

  StateContainer& container_;
  BrainstormCanvasState& state_;
  QWidget* area_;
  DeleteSelection deleteSelection_;
  std::vector<MindMapNode> displayed_;
  bool brainstormShown_ = false;
  QPointer<QuickStyleBar> bar_;
};

}  // namespace velmora

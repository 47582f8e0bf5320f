#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QPointF>

class QKeyEvent;

namespace velmora {

class CanvasClipboard;

class BrainstormCanvasState;
class CanvasConnections;
class StateContainer;

// The canvas's keys while it or something inside it holds the keyboard focus: the brainstorm
// shortcuts (only while no text is being edited), Delete and Backspace (the selected connection
// before the nodes) and Escape (also while a label is edited). It never marks an event handled,
// so the text field and the frame's global shortcuts still see every key.
class CanvasKeyHandler {
 public:
  // The page's command that makes a node under the pointer and opens its editor.
  using AddNodeAt = std::function<void(std::optional<QPointF>)>;

  CanvasKeyHandler(StateContainer& container, BrainstormCanvasState& state, CanvasConnections& connections,
                   AddNodeAt addNodeAt);

  void handle(const QKeyEvent& event, bool down);
  void runCanvasCommand(const std::string& actionId, const std::string& brainstormId);
  // Where copy, paste and duplicate go; without one they do nothing.
  void setClipboard(CanvasClipboard* clipboard) { clipboard_ = clipboard; }
  // Deletes the selected nodes of the brainstorm shown (the selection may hold ids of another)
  // as one undo step, then empties the selection.
  void deleteSelectedNodes();

 private:
  void escape();

  StateContainer& container_;
  BrainstormCanvasState& state_;
  CanvasConnections& connections_;
  AddNodeAt addNodeAt_;
  CanvasClipboard* clipboard_ = nullptr;
};

}  // namespace velmora

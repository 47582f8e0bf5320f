#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/data/records/mind_map_node.h"

class QWidget;

namespace velmora {

class BrainstormCanvasState;
class CanvasClipboard;
class CanvasConnections;
class CanvasView;
class NodeView;
class SlashCommands;
class StateContainer;
struct NodeViewCallbacks;

// What a node view calls: selecting, dragging, resizing, rotating, editing the label and starting
// connections, written through the node holder.
class CanvasNodeActions {
 public:
  struct Parts {
    CanvasView& view;
    CanvasClipboard& clipboard;
    SlashCommands& slashCommands;
    CanvasConnections& connections;
    // The view of a displayed node, or null.
    std::function<NodeView*(const std::string&)> nodeView;
  };

  // `page` tells of refused writes and carries what runs after a frame.
  CanvasNodeActions(StateContainer& container, BrainstormCanvasState& state, QWidget& page, Parts parts);

  NodeViewCallbacks callbacksFor(const std::string& id);

 private:
  void addSelection(NodeViewCallbacks& callbacks, const std::string& id);
  void addGeometry(NodeViewCallbacks& callbacks, const std::string& id);
  void addLiveDrafts(NodeViewCallbacks& callbacks, const std::string& id);
  void addText(NodeViewCallbacks& callbacks, const std::string& id);
  // The node of the holder (as stored, without drafts), if it still exists.
  std::optional<MindMapNode> heldNode(const std::string& id) const;
  // A change the holder refused (a viewer) leaves the view showing the stored node.
  void showStoredIfRefused(const std::string& id);

  StateContainer& container_;
  BrainstormCanvasState& state_;
  QWidget& page_;
  Parts parts_;
};

}  // namespace velmora

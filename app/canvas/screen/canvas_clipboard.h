#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QPointF>

#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

class BrainstormCanvasState;
class CanvasImageImport;

// Copy, paste and duplicate of canvas nodes. Copies stay in the canvas state; a copied image
// node also puts its picture on the system clipboard, and a paste takes the system clipboard's
// image instead when a different one arrived there since the copy. The clipboard answers later,
// so the steps after it run only while this object lives.
class CanvasClipboard : public QObject {
  Q_OBJECT

 public:
  using ShowMessage = std::function<void(const std::string& text)>;
  static constexpr double kDuplicateOffset = 30;

  CanvasClipboard(StateContainer& container, BrainstormCanvasState& state, CanvasImageImport& images);

  // The canvas message ("Image copied"); nothing is shown without one.
  void setShowMessage(ShowMessage show) { showMessage_ = std::move(show); }

  void copySelection();
  void copyImageToSystemClipboard(const std::vector<MindMapNode>& nodes, std::function<void()> done = {});
  // The byte length of the system clipboard's image, or none.
  void systemClipboardImageStamp(std::function<void(std::optional<std::int64_t> stamp)> done);
  void pasteClipboard();
  // New nodes like the given ones in the selected brainstorm, their group's top-left corner at
  // the canvas point (centred on the pointer, or the view, without one); connections among them
  // are aimed at the copies, and the copies end up selected.
  std::vector<MindMapNode> pasteNodes(const std::vector<MindMapNode>& nodes, std::optional<QPointF> at);
  void pasteFromSystemClipboard();
  void duplicateSelection();
  // The copy that a Shift-drop of a node leaves at (x, y), selected alone.
  void duplicateNodeAt(const MindMapNode& node, double x, double y);

 private:
  void pasteSystemContent(std::optional<QByteArray> png);
  // A copy of the node's look and text at (x, y) with a new id, not stored yet.
  MindMapNode newLike(const MindMapNode& node, const std::string& brainstormId, double x, double y) const;

  StateContainer& container_;
  BrainstormCanvasState& state_;
  CanvasImageImport& images_;
  ShowMessage showMessage_;
};

}  // namespace velmora

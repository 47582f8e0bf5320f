/*
 * Moves nodes between the node store, the copy list held by the canvas selection and the system
 * clipboard. A copy remembers the nodes at once and, when the clipboard has answered, the byte
 * length of the image there; a paste measures that length again to choose between the remembered
 * nodes and the clipboard's own content. Pasting nodes and duplicating a selection share
 * pasteNodes, which takes an undo snapshot, builds the copies, rewires their connections and
 * stores them before selecting them. Callbacks from the clipboard check a QPointer before they
 * touch this object.
 */
#include "app/canvas/screen/canvas_clipboard.h"

#include <set>
#include <algorithm>
#include <string_view>
#include <unordered_map>

#include <QFile>
#include <QPointer>
#include <QRectF>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/nodes/node_image_store.h"
#include "app/canvas/nodes/nodes_bounds.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_image_import.h"
#include "app/canvas/screen/canvas_system_clipboard.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/node_copies.h"

namespace velmora {

namespace {

// Goes by the name alone, in any case: "Photo.PNG" counts, and the file's content is not looked
// at.
bool endsWithPng(const std::string& path) {
  return QString::fromStdString(path).toLower().endsWith(QLatin1String(".png"));
}

}  // namespace

CanvasClipboard::CanvasClipboard(StateContainer& container, BrainstormCanvasState& state, CanvasImageImport& images)
    : container_(container), state_(state), images_(images) {}

// The copies follow the store's order, not the order in which the nodes were selected.
void CanvasClipboard::copySelection() {
  // Only nodes of the brainstorm shown: ids selected in another one may still linger.
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  std::vector<MindMapNode> copied;
  for (const MindMapNode& node : container_.read(nodesProvider)) {
    if (node.mindmapId() == brainstormId && state_.selection().ids().contains(node.id())) copied.push_back(node);
  }
  state_.selection().rememberCopy(copied);
  QPointer<CanvasClipboard> self(this);
  // The stamp is read after the write has ended, so it measures the picture this copy put there.
  // It is also read when nothing was written: a picture that was already on the clipboard then
  // does not count as newer than the copied nodes.
  copyImageToSystemClipboard(copied, [self] {
    if (!self) return;
    self->systemClipboardImageStamp([self](std::optional<std::int64_t> stamp) {
      if (self) self->state_.selection().setCopyImageStamp(stamp);
    });
  });
}

// Every early exit goes through finish, because copySelection waits for done to take its stamp
// even when no picture was handed on.
void CanvasClipboard::copyImageToSystemClipboard(const std::vector<MindMapNode>& nodes, std::function<void()> done) {
  auto finish = [done] {
    if (done) done();
  };
  // These pointers reach into the caller's vector and are used only before this call returns. With
  // no picture, or with two or more, nothing is written to the system clipboard.
  std::vector<const MindMapNode*> images;
  for (const MindMapNode& node : nodes) {
    if (node.imagePath() && !node.imagePath()->empty()) images.push_back(&node);
  }
  // Only a plain path on a local disk is handed on: a reference names no file of its own, and
  // the paths come from other members.
  if (images.size() != 1 || !isOpenablePlainImagePath(*images.front()->imagePath())) return finish();
  const std::string path = *images.front()->imagePath();
  QPointer<CanvasClipboard> self(this);
  // The message needs a successful write and a living object, but finish runs in either case,
  // since the caller's callback does its own check.
  auto copied = [self, finish](bool written) {
    if (self && written && self->showMessage_) self->showMessage_("Image copied");
    finish();
  };
  // A .png goes out as image bytes, the kind of content readImage looks for; other formats go out
  // as a file path and are not read here.
  if (endsWithPng(path)) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return finish();
    CanvasSystemClipboard::writeImage(file.readAll(), copied);
  } else {
    CanvasSystemClipboard::writeFiles({path}, copied);
  }
}

void CanvasClipboard::systemClipboardImageStamp(std::function<void(std::optional<std::int64_t> stamp)> done) {
  CanvasSystemClipboard::readImage([done = std::move(done)](std::optional<QByteArray> png) {
    // No image gives nullopt rather than 0, and pasteClipboard takes that as nothing newer to
    // paste.
    done(png ? std::optional<std::int64_t>(png->size()) : std::nullopt);
  });
}

// Suppose the copy recorded 5000 bytes: a clipboard image of 5000, or none, pastes the copied
// nodes, while one of 7200 pastes the clipboard's content. If the copy found no image, any image
// present now wins.
void CanvasClipboard::pasteClipboard() {
  if (state_.selection().copiedNodes().empty()) return pasteFromSystemClipboard();
  QPointer<CanvasClipboard> self(this);
  systemClipboardImageStamp([self](std::optional<std::int64_t> stamp) {
    if (!self) return;
    // Only an image of another length counts as new: files alone never replace the copies.
    if (!stamp || stamp == self->state_.selection().copyImageStamp()) {
      self->pasteNodes(self->state_.selection().copiedNodes(), std::nullopt);
    } else {
      self->pasteFromSystemClipboard();
    }
  });
}

// Parent and connections start empty because they name other nodes; pasteNodes fills in the
// connections once the new ids are known. The image path is carried over, so the copy refers to
// the same picture.
MindMapNode CanvasClipboard::newLike(const MindMapNode& node, const std::string& brainstormId, double x,
                                     double y) const {
  const MindMapNode::Fields& f = node.fields();
  return container_.notifier(nodesProvider)
      .newNode({.label = f.label,
                .colorIndex = f.colorIndex,
                .size = f.size,
                .parentId = std::nullopt,
                .x = x,
                .y = y,
                .mindmapId = brainstormId,
                .shape = f.shape,
                .imagePath = f.imagePath,
                .width = f.width,
                .height = f.height,
                .connectedTo = {},
                .description = f.description,
                .cornerRadius = f.cornerRadius,
                .strokeColorIndex = f.strokeColorIndex,
                .strokeWidth = f.strokeWidth,
                .fontSize = f.fontSize,
                .connections = {},
                .rotation = f.rotation,
                .opacity = f.opacity,
                .fillColorIndex = f.fillColorIndex,
                .penPoints = f.penPoints});
}

std::vector<MindMapNode> CanvasClipboard::pasteNodes(const std::vector<MindMapNode>& nodes, std::optional<QPointF> at) {
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  if (!state_.readCanEdit() || nodes.empty() || !brainstormId) return {};
  // Taken before the store changes and after the checks, so a refused paste leaves no undo step.
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  const QRectF group = nodesBounds(nodes);
  QPointF shift;
  if (at) {
    // One shift for the whole group keeps the nodes' distances: a group whose corner is at (100,
    // 50), pasted at (130, 80), moves by (30, 30).
    shift = *at - group.topLeft();
  } else {
    const QPointF pointer = state_.pointer().last();
    const QSizeF& area = state_.view().canvasSize();
    // The last pointer position may lie outside the canvas area, for example at x = -5; the middle
    // of the area is used then. Positions exactly on the edge count as inside.
    const bool inside = pointer.x() >= 0 && pointer.y() >= 0 && pointer.x() <= area.width() && pointer.y() <= area.height();
    const QPointF screen = inside ? pointer : QPointF(area.width() / 2, area.height() / 2);
    shift = state_.toCanvas(screen) - group.center();
  }
  // Old id to new id. The map has to be complete before connections are rewired, because a node
  // may point to one that comes later in the list.
  NodeIdMap copies;
  std::vector<MindMapNode> pasted;
  pasted.reserve(nodes.size());
  for (const MindMapNode& node : nodes) {
    pasted.push_back(newLike(node, *brainstormId, node.x() + shift.x(), node.y() + shift.y()));
    copies[node.id()] = pasted.back().id();
  }
  // The copies' connections aim at the other copies; all are stored together in one write.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    std::vector<std::string> aimed;
    for (const std::string& entry : nodes[i].fields().connections) {
      // Entries for which remapConnection finds no copy are dropped.
      if (std::optional<std::string> target = remapConnection(entry, copies)) aimed.push_back(*target);
    }
    if (!aimed.empty()) pasted[i] = pasted[i].copyWith({.connections = std::move(aimed)});
  }
  container_.notifier(nodesProvider).updateNodes(pasted);
  std::set<std::string> ids;
  for (const MindMapNode& node : pasted) ids.insert(node.id());
  // Selecting comes after the store write, so whoever reacts to the change can already find the
  // new ids.
  state_.update([&] { state_.selection().select(std::move(ids)); });
  return pasted;
}

void CanvasClipboard::pasteFromSystemClipboard() {
  if (!container_.read(selectedBrainstormIdProvider) || !state_.readCanEdit()) return;
  QPointer<CanvasClipboard> self(this);
  CanvasSystemClipboard::readImage([self](std::optional<QByteArray> png) {
    if (!self) return;
    // Whatever fails in here (files, decoding, the store) ends the paste without a word.
    try {
      self->pasteSystemContent(std::move(png));
    } catch (const std::exception&) {
    }
  });
}

// An image takes precedence over files: once there is one, the file list is not read, even if
// storing the image gives no reference.
void CanvasClipboard::pasteSystemContent(std::optional<QByteArray> png) {
  if (png) {
    if (const std::optional<std::string> reference = images_.storeImage(*png, "png")) {
      images_.addImageNode(*reference, std::nullopt);
    }
    return;
  }
  QPointer<CanvasClipboard> self(this);
  CanvasSystemClipboard::readFiles([self](std::vector<std::string> paths) {
    if (!self) return;
    // This callback may run after the caller's try block has been left, so it needs its own.
    try {
      self->images_.pasteImageFiles(paths);
    } catch (const std::exception&) {
    }
  });
}

// Works from the stored nodes and leaves the remembered copies alone, so a later paste still gives
// what was copied before.
void CanvasClipboard::duplicateSelection() {
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  if (!brainstormId) return;
  std::vector<MindMapNode> selected;
  for (const MindMapNode& node : container_.read(nodesProvider)) {
    if (node.mindmapId() == *brainstormId && state_.selection().ids().contains(node.id())) selected.push_back(node);
  }
  if (selected.empty()) return;
  const QRectF group = nodesBounds(selected);
  // Offsetting the group's own corner makes the shift exactly the offset: a group at (200, 100)
  // lands at (230, 130).
  pasteNodes(selected, group.topLeft() + QPointF(kDuplicateOffset, kDuplicateOffset));
}

// Here x and y are the copy's own position, not a shift, and the node's connections are not
// carried over.
void CanvasClipboard::duplicateNodeAt(const MindMapNode& node, double x, double y) {
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  if (!state_.readCanEdit() || !brainstormId) return;
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  const MindMapNode copy = newLike(node, *brainstormId, x, y);
  container_.notifier(nodesProvider).updateNodes({copy});
  state_.update([&] { state_.selection().select({copy.id()}); });
}

}  // namespace velmora

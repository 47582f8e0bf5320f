#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

class QWidget;

namespace velmora {

class BrainstormCanvasState;

// Image nodes from files: dropped or pasted images go into the image cache (and are offered to
// the team space) and become nodes sized from their aspect ratio; a file chosen for an existing
// node stays where it is and is named by its local path.
class CanvasImageImport {
 public:
  static constexpr double kDropStep = 24;

  CanvasImageImport(StateContainer& container, BrainstormCanvasState& state);

  // The widget the image file dialog belongs to (the page); none for the active window.
  void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

  // Files dropped at a point of the canvas area: each image, in order, becomes a node centred
  // on the point, the next one 24 px further right and down. The files are read on a worker
  // thread (readImageFile's rules), and the nodes follow when all are read, in the brainstorm
  // of the drop. Other, unreadable and undecodable files are skipped.
  void dropImageFiles(const std::vector<std::string>& files, QPointF screenPoint);
  // The paste of image files: like a drop, but every image lands at the last pointer position.
  void pasteImageFiles(const std::vector<std::string>& files);
  // The reference of the stored bytes, or none when storing failed. The upload is not awaited.
  std::optional<std::string> storeImage(const QByteArray& bytes, std::string_view extension);
  // A node showing the stored image centred on the screen point (the last pointer position
  // when none), selected alone. None for a viewer or without a brainstorm.
  std::optional<MindMapNode> addImageNode(const std::string& reference, std::optional<QPointF> screenPoint);
  // Lets the user choose a file (through the container's file chooser) and gives the node that picture (at least 180 × 120), once the
  // file proved a readable picture on a worker thread. With `ownUndoStep` the change is one
  // step of its own, recorded when it is stored; a cancelled or refused choice records none.
  void pickImageForNode(const MindMapNode& node, bool ownUndoStep = false);

  // 320 wide and high by the aspect ratio, at most 360 high; 240 × 180 without a usable size.
  static QSizeF imageNodeSize(const QSize& pixels);
  // An image by its file name: png, jpg, jpeg, gif, webp, bmp, heic or heif in any case.
  static bool isImageFileName(std::string_view name);
  // The text after the name's last ".", or "png" when it has none.
  static std::string extensionOf(std::string_view name);
  // The part of a path after its last "/" or "\".
  static std::string fileNameOf(std::string_view path);

 private:
  // Reads the image files among `files` in the background and then adds a node for each at
  // `at`, stepping by `step` after each one.
  void addImageFiles(const std::vector<std::string>& files, std::optional<QPointF> at, QPointF step);

  StateContainer& container_;
  BrainstormCanvasState& state_;
  QWidget* dialogParent_ = nullptr;
  // Ends the background reads' callbacks with this object.
  QObject lifetime_;
};

}  // namespace velmora

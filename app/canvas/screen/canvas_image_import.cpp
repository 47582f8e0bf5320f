/*
 * Turns image files into nodes on the canvas and puts a chosen picture on an existing node. Drops
 * and pastes share addImageFiles, which filters by file name, reads in the background, then runs
 * storeImage and addImageNode for each readable file. The selected brainstorm and the right to
 * edit are checked before the read and again in its callback, since both can change in between.
 * pickImageForNode takes a separate path: it stores no copy and looks the node up again by id once
 * the file is read.
 */
#include "app/canvas/screen/canvas_image_import.h"

#include <cmath>

#include <QImageReader>
#include <QRegularExpression>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/interfaces/file_chooser.h"
#include "app/model/interfaces/node_image_transfer.h"
#include "app/canvas/nodes/node_image_store.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/image_file_reader.h"
#include "app/data/providers/selection_providers.h"

namespace velmora {

namespace {

constexpr double kImageNodeWidth = 320;
constexpr double kImageNodeMaxHeight = 360;
// These minimums apply only to a picture chosen for an existing node; new image nodes get their
// size from imageNodeSize.
constexpr double kChosenImageMinWidth = 180;
constexpr double kChosenImageMinHeight = 120;


}  // namespace

CanvasImageImport::CanvasImageImport(StateContainer& container, BrainstormCanvasState& state)
    : container_(container), state_(state) {}

bool CanvasImageImport::isImageFileName(std::string_view name) {
  // Only the end of the name counts: "Photo.JPEG" matches, "photo.png.txt" does not. The pattern
  // is static, so it is built once.
  static const QRegularExpression pattern(QStringLiteral(R"(\.(png|jpe?g|gif|webp|bmp|heic|heif)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
  // The length is passed along because a string_view need not end in a null character.
  return pattern.match(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))).hasMatch();
}

std::string CanvasImageImport::fileNameOf(std::string_view path) {
  // Both separators count, so "a\b/c.png" gives "c.png"; a path that ends in a separator gives an
  // empty name.
  const std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string CanvasImageImport::extensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // "a.tar.gz" gives "gz", and a name ending in a dot gives an empty extension, not "png".
  return dot == std::string_view::npos ? std::string("png") : std::string(name.substr(dot + 1));
}

QSizeF CanvasImageImport::imageNodeSize(const QSize& pixels) {
  const double ratio = static_cast<double>(pixels.width()) / static_cast<double>(pixels.height());
  // The division above is done in double, so a zero height yields infinity or NaN and ends here.
  // An invalid QSize of -1 × -1 has the ratio 1 and is caught by the width check.
  if (pixels.width() <= 0 || pixels.height() <= 0 || !std::isfinite(ratio) || ratio <= 0) return {240, 180};
  const double height = kImageNodeWidth / ratio;
  // 1600 × 900 gives 320 × 180. 600 × 1200 would be 640 high, so the height becomes 360 and the
  // width 180, which keeps the ratio.
  if (height > kImageNodeMaxHeight) return {kImageNodeMaxHeight * ratio, kImageNodeMaxHeight};
  return {kImageNodeWidth, height};
}

void CanvasImageImport::dropImageFiles(const std::vector<std::string>& files, QPointF screenPoint) {
  // The drop highlight is cleared before the permission check, so it also goes away when the drop
  // is refused.
  if (state_.isShown() && state_.pointer().fileDragOver()) {
    state_.update([&] { state_.pointer().setFileDragOver(false); });
  }
  // A viewer's drop would still store and offer the files before the node is refused.
  if (!container_.read(selectedBrainstormIdProvider) || !state_.readCanEdit()) return;
  addImageFiles(files, screenPoint, QPointF(kDropStep, kDropStep));
}

void CanvasImageImport::pasteImageFiles(const std::vector<std::string>& files) {
  if (!container_.read(selectedBrainstormIdProvider) || !state_.readCanEdit()) return;
  // Without a point addImageNode falls back to the last pointer position, and the step is not
  // used.
  addImageFiles(files, std::nullopt, QPointF());
}

void CanvasImageImport::addImageFiles(const std::vector<std::string>& files, std::optional<QPointF> at, QPointF step) {
  std::vector<std::string> images;
  for (const std::string& path : files) {
    if (isImageFileName(fileNameOf(path))) images.push_back(path);
  }
  if (images.empty()) return;
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  // The callback captures the brainstorm of this moment to compare it later, and lifetime_ ties it
  // to this object.
  readImageFilesInBackground(images, &lifetime_, [this, images, at, step, brainstormId](
                                                     std::vector<std::optional<ImageFileContent>> contents) {
    // The nodes belong to the brainstorm the files were dropped on, by a user who may edit.
    if (container_.read(selectedBrainstormIdProvider) != brainstormId || !state_.readCanEdit()) return;
    std::optional<QPointF> point = at;
    for (std::size_t i = 0; i < images.size(); ++i) {
      // A skipped file does not advance the point. With three files dropped at (100, 100) and the
      // second unreadable, the nodes land at (100, 100) and (124, 124), in screen pixels.
      if (!contents[i]) continue;
      const std::optional<std::string> reference = storeImage(contents[i]->bytes, extensionOf(fileNameOf(images[i])));
      if (!reference) continue;
      addImageNode(*reference, point);
      if (point) *point += step;
    }
  });
}

std::optional<std::string> CanvasImageImport::storeImage(const QByteArray& bytes, std::string_view extension) {
  std::string reference;
  try {
    reference = storeImageBytes(bytes, extension);
  } catch (const std::exception&) {
    // A failed store becomes an empty result, so addImageFiles goes on with the next file, and
    // nothing is uploaded.
    return std::nullopt;
  }
  nodeImageTransfer(container_).upload(reference, bytes);
  return reference;
}

std::optional<MindMapNode> CanvasImageImport::addImageNode(const std::string& reference,
                                                           std::optional<QPointF> screenPoint) {
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  if (!state_.readCanEdit() || !brainstormId) return std::nullopt;
  // Stays invalid when the reference has no file, which makes imageNodeSize return its default
  // size.
  QSize pixels;
  if (const std::optional<QString> file = imageFileOf(reference)) {
    QImageReader reader(*file);
    reader.setAutoTransform(true);
    pixels = reader.size();
    // Some formats learn their size only by decoding.
    if (!pixels.isValid()) pixels = reader.read().size();
  }
  const QSizeF size = imageNodeSize(pixels);
  // Taken after the permission check and before the node is added, so a refused call records no
  // step and undo returns to the canvas without the node.
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  // The point is converted to canvas units first; half the node's size is then subtracted because
  // addNode is given the top left corner.
  const QPointF centre = state_.toCanvas(screenPoint.value_or(state_.pointer().last()));
  const MindMapNode node = container_.notifier(nodesProvider)
                               .addNode(-1, "", *brainstormId, centre.x() - size.width() / 2,
                                        centre.y() - size.height() / 2,
                                        {.width = size.width(), .height = size.height(), .imagePath = reference});
  if (state_.isShown()) state_.update([&] { state_.selection().select({node.id()}); });
  return node;
}

void CanvasImageImport::pickImageForNode(const MindMapNode& node, bool ownUndoStep) {
  const std::optional<std::string> chosen = fileChooser(container_).chooseOpenFile(
      dialogParent_, "Choose an image", "Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heic *.heif)");
  if (!chosen || chosen->empty()) return;
  const std::string path = *chosen;
  // The callback runs after this method has returned, so it keeps copies of the id and path
  // instead of the node reference.
  const std::string nodeId = node.id();
  readImageFilesInBackground({path}, &lifetime_, [this, path, nodeId, ownUndoStep](std::vector<std::optional<ImageFileContent>> contents) {
    if (!contents.front()) return;
    // The node as it is now: it may have changed, or gone, while the file was read.
    for (const MindMapNode& current : container_.read(nodesProvider)) {
      if (current.id() != nodeId) continue;
      // The snapshot has to come before updateNode to hold the old picture and size.
      if (ownUndoStep) container_.notifier(canvasUndoProvider).pushUndoSnapshot();
      container_.notifier(nodesProvider)
          .updateNode(current.copyWith({.colorIndex = -1,
                                        .imagePath = path,
                                        .width = std::max(current.width(), kChosenImageMinWidth),
                                        .height = std::max(current.height(), kChosenImageMinHeight)}));
      // Leaves the loop at once, so the node list is not walked further after updateNode has
      // changed it.
      return;
    }
  });
}

}  // namespace velmora

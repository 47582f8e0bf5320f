/*
 * Decides which local file, if any, a node's imagePath leads to, treating image references and
 * plain paths separately.
 */
#include "app/canvas/nodes/node_image_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/model/canvas/image_reference.h"
#include "app/platform/file_paths.h"
#include "app/platform/own_file.h"
#include "app/ui/widgets/avatar.h"

namespace velmora {

bool isOpenablePlainImagePath(std::string_view path) {
  // A reference is not a path of its own; localNodeImageFile resolves it to its cache file.
  if (path.empty() || isImageReference(path)) return false;
  return isOpenableLocalImagePath(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
}

std::optional<QString> localNodeImageFile(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (isImageReference(path)) {
    const std::optional<QString> file = imageFileOf(path);
    if (file && isOwnRegularFile(file->toStdString())) return file;
    // A reference without a usable cache file ends here and is never tried as a plain path.
    return std::nullopt;
  }
  if (!isOpenablePlainImagePath(path)) return std::nullopt;
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

}  // namespace velmora

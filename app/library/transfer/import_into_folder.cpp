#include "app/library/transfer/import_into_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "app/canvas/nodes/mind_map_nodes_notifier.h"
#include "app/core/uuid_generator.h"
#include "app/library/holders/brainstorm_list_notifier.h"
#include "app/library/holders/collapsed_folders_notifier.h"
#include "app/library/holders/folder_list_notifier.h"

namespace velmora {
namespace {

// Tries the next millisecond while a name is taken, so two brainstorms of one import never
// share an image file; the bound only stops a folder full of planted names.
constexpr int kMaxNameAttempts = 10'000;

// The key's text after its last "." when it is a plain extension; anything else (path parts,
// a drive colon, an overlong text) would let the key shape the written name, so it is "png".
QString imageExtension(const std::string& key) {
  static const QRegularExpression plain("^[a-z0-9]{1,10}$");
  const auto dot = key.rfind('.');
  if (dot == std::string::npos) return "png";
  const QString extension = QString::fromStdString(key.substr(dot + 1)).toLower();
  return plain.match(extension).hasMatch() ? extension : QString("png");
}

std::string writeImageFile(const QString& folder, std::int64_t startMs, std::size_t position, const QString& extension,
                           const QByteArray& bytes) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const QString name = QString("import_%1_%2.%3").arg(startMs + attempt).arg(position).arg(extension);
    QFile file(QDir(folder).filePath(name));
    // NewOnly is an exclusive create: it fails on any existing name, links included.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (file.exists() || QFileInfo(file.fileName()).isSymLink()) continue;
      throw std::runtime_error("image " + name.toStdString() + " could not be written: " +
                               file.errorString().toStdString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
      const auto reason = file.errorString().toStdString();
      file.close();
      file.remove();
      throw std::runtime_error("image " + name.toStdString() + " could not be written: " + reason);
    }
    return QDir::toNativeSeparators(file.fileName()).toStdString();
  }
  throw std::runtime_error("no free name for an imported image in " + folder.toStdString());
}

std::string pathKey(const std::vector<std::string>& path) {
  std::string key;
  for (const auto& name : path) key += (key.empty() ? "" : "/") + name;
  return key;
}

class FolderPaths {
 public:
  FolderPaths(FolderListNotifier& folders, std::optional<std::string> target) : folders_(&folders) {
    ids_[""] = std::move(target);
  }

  std::optional<std::string> ensure(const std::vector<std::string>& path) {
    const auto key = pathKey(path);
    if (const auto found = ids_.find(key); found != ids_.end()) return found->second;
    const auto parent = ensure({path.begin(), path.end() - 1});
    const auto folder = folders_->addFolder(path.back(), std::string(kBrainstormArea), parent, 0);
    // Refused for a viewer: what would have gone into it stays out with the rest.
    ids_[key] = folder ? std::optional(folder->id()) : parent;
    return ids_[key];
  }

  std::int64_t created() const { return static_cast<std::int64_t>(ids_.size()) - 1; }

 private:
  FolderListNotifier* folders_;
  std::map<std::string, std::optional<std::string>> ids_;
};

}  // namespace

std::string importedImagesFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .filePath("brainstorm_images")
      .toStdString();
}

std::vector<MindMapNode> buildImportedNodes(const ImportedBrainstorm& imported, const std::string& brainstormId,
                                            const std::string& imagesFolder, std::optional<std::int64_t> nowMs) {
  std::map<std::string, std::string> newIds;
  for (const auto& node : imported.nodes) newIds[node.id()] = sharedUuidGenerator().newUuidV4();

  std::map<std::string, std::string> writtenPaths;
  if (!imported.images.empty()) {
    const QString folder = QString::fromStdString(imagesFolder);
    if (!QDir().mkpath(folder)) throw std::runtime_error("the folder " + imagesFolder + " could not be created");
    for (std::size_t position = 0; position < imported.images.size(); ++position) {
      const auto& [key, base64] = imported.images[position];
      const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(base64));
      writtenPaths[key] = writeImageFile(folder, nowMs.value_or(QDateTime::currentMSecsSinceEpoch()), position, imageExtension(key), bytes);
    }
  }

  std::vector<MindMapNode> nodes;
  for (const auto& node : imported.nodes) {
    auto fields = node.fields();
    fields.id = newIds.at(node.id());
    fields.mindmapId = brainstormId;
    fields.parentId = std::nullopt;
    if (node.parentId()) {
      if (const auto found = newIds.find(*node.parentId()); found != newIds.end()) fields.parentId = found->second;
    }
    fields.imagePath = std::nullopt;
    if (node.imagePath()) {
      if (const auto found = writtenPaths.find(*node.imagePath()); found != writtenPaths.end()) {
        fields.imagePath = found->second;
      }
    }
    fields.connectedTo.clear();
    for (const auto& target : node.connectedTo()) {
      if (const auto found = newIds.find(target); found != newIds.end()) fields.connectedTo.push_back(found->second);
    }
    fields.connections.clear();
    for (const auto& entry : node.connections()) {
      const auto colon = entry.find(':');
      const auto found = newIds.find(entry.substr(0, colon));
      if (found == newIds.end()) continue;
      fields.connections.push_back(found->second + (colon == std::string::npos ? "" : entry.substr(colon)));
    }
    nodes.emplace_back(std::move(fields));
  }
  return nodes;
}

ImportResult importIntoFolder(StateContainer& container, const ImportBatch& batch,
                              const std::optional<std::string>& targetFolderId) {
  FolderPaths paths(container.notifier(foldersProvider), targetFolderId);
  auto folderPaths = batch.folderPaths;
  std::stable_sort(folderPaths.begin(), folderPaths.end(),
                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
  for (const auto& path : folderPaths) paths.ensure(path);

  ImportResult result;
  const auto imagesFolder = importedImagesFolder();
  for (const auto& entry : batch.entries) {
    const auto folderId = paths.ensure(entry.folderPath);
    const auto& imported = entry.brainstorm;
    const auto brainstorm = container.notifier(brainstormsProvider)
                                .addBrainstorm(imported.name, imported.description, folderId, imported.colorIndex);
    if (!brainstorm) break;  // a viewer: nothing is imported
    container.notifier(nodesProvider).restoreSnapshot(brainstorm->id(), buildImportedNodes(imported, brainstorm->id(), imagesFolder));
    result.lastBrainstormId = brainstorm->id();
    if (!result.firstName) result.firstName = imported.name;
    ++result.brainstormsCreated;
  }
  if (targetFolderId && !batch.empty()) container.notifier(collapsedFoldersProvider).expandFolder(*targetFolderId);
  result.foldersCreated = paths.created();
  return result;
}

}  // namespace velmora

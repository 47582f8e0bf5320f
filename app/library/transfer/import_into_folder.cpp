#include "app/library/transfer/import_into_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "app/model/canvas/image_cache.h"
#include "app/model/canvas/image_reference.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/core/uuid_generator.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/transfer/import_reader.h"

namespace velmora {
namespace {

// Tries the next millisecond while a name is taken, so two brainstorms of one import never
// share an image file; the bound only stops a folder full of planted names.
constexpr int kMaxNameAttempts = 10'000;

// The key's text after its last "." when it is a plain extension; anything else (path parts,
// a drive colon, an overlong text) would let the key shape the written name, so it is "png".
// None for the plain extension of a type that is no picture: such bytes are never written.
std::optional<QString> imageExtension(const std::string& key) {
  static const QRegularExpression plain("^[a-z0-9]{1,10}$");
  const auto dot = key.rfind('.');
  if (dot == std::string::npos) return QString("png");
  const QString extension = QString::fromStdString(key.substr(dot + 1)).toLower();
  if (!plain.match(extension).hasMatch()) return QString("png");
  if (!isImageExtension(extension.toStdString())) return std::nullopt;
  return extension;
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

// The folders an import needs, each path once. The records are made here and stored together
// afterwards, so a tree of thousands of folders costs one write and one reload.
class FolderPaths {
 public:
  explicit FolderPaths(std::optional<std::string> target) : target_(std::move(target)) {}

  // The folder at the path below the target, adding a record for each part of it not seen yet;
  // walked from the top down, so depth costs no stack. A folder is known by its parent and its
  // name, which names the same folder as the path up to it.
  std::optional<std::string> ensure(const std::vector<std::string>& path) {
    std::optional<std::string> parent = target_;
    for (const auto& name : path) {
      auto found = ids_.find({parent, name});
      if (found == ids_.end()) {
        Folder folder({.id = sharedUuidGenerator().newUuidV4(),
                       .name = name,
                       .colorIndex = 0,
                       .createdAt = DateTime::now(),
                       .parentFolderId = parent,
                       .spaceId = std::nullopt,
                       .area = std::string(kBrainstormArea)});
        found = ids_.emplace(std::pair(parent, name), folder.id()).first;
        records_.push_back(std::move(folder));
      }
      parent = found->second;
    }
    return parent;
  }

  std::int64_t created() const { return static_cast<std::int64_t>(ids_.size()); }
  std::vector<Folder> takeRecords() { return std::move(records_); }

 private:
  std::optional<std::string> target_;
  std::map<std::pair<std::optional<std::string>, std::string>, std::string> ids_;
  std::vector<Folder> records_;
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
    bool folderMade = false;
    for (std::size_t position = 0; position < imported.images.size(); ++position) {
      const auto& [key, base64] = imported.images[position];
      const std::optional<QString> extension = imageExtension(key);
      if (!extension) continue;
      const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(base64));
      // A cached picture goes back into the cache. Its reference is taken from the bytes, not
      // from the key, so a file cannot plant other bytes under a known picture's name.
      if (imageReferenceFileName(key)) {
        writtenPaths[key] = storeImageBytes(bytes, extension->toStdString());
        continue;
      }
      if (!folderMade && !QDir().mkpath(folder)) {
        throw std::runtime_error("the folder " + imagesFolder + " could not be created");
      }
      folderMade = true;
      writtenPaths[key] = writeImageFile(folder, nowMs.value_or(QDateTime::currentMSecsSinceEpoch()), position, *extension, bytes);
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
  FolderPaths paths(targetFolderId);
  auto folderPaths = batch.folderPaths;
  std::stable_sort(folderPaths.begin(), folderPaths.end(),
                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
  for (const auto& path : folderPaths) paths.ensure(path);

  std::vector<BrainstormListNotifier::NewBrainstorm> newBrainstorms;
  newBrainstorms.reserve(batch.entries.size());
  for (const auto& entry : batch.entries) {
    const auto& imported = entry.brainstorm;
    newBrainstorms.push_back({imported.name, imported.description, paths.ensure(entry.folderPath), imported.colorIndex});
  }

  // Folders, then brainstorms, then nodes, each kind in one write: a failure on the way leaves
  // what was stored before it, as the import ends there.
  // A viewer stores none of them, and no brainstorm either.
  const std::size_t foldersStored = container.notifier(foldersProvider).addFolders(paths.takeRecords()).size();
  const std::vector<Brainstorm> created = container.notifier(brainstormsProvider).addBrainstorms(newBrainstorms);
  const auto imagesFolder = importedImagesFolder();
  std::vector<MindMapNode> nodes;
  for (std::size_t i = 0; i < created.size(); ++i) {
    auto built = buildImportedNodes(batch.entries[i].brainstorm, created[i].id(), imagesFolder);
    nodes.insert(nodes.end(), std::make_move_iterator(built.begin()), std::make_move_iterator(built.end()));
  }
  container.notifier(nodesProvider).storeNodes(nodes);

  ImportResult result;
  if (!created.empty()) {
    result.lastBrainstormId = created.back().id();
    result.firstName = batch.entries.front().brainstorm.name;
  }
  result.brainstormsCreated = static_cast<std::int64_t>(created.size());
  if (targetFolderId && !batch.empty()) container.notifier(collapsedFoldersProvider).expandFolder(*targetFolderId);
  result.foldersCreated = static_cast<std::int64_t>(foldersStored);
  return result;
}

}  // namespace velmora

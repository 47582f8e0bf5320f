/*
 * Turns brainstorms, folders and their pictures into export zips held in memory. Both zip
 * functions write the manifest first, then the JSON of one brainstorm or a walk down the folder
 * tree, all through one ZipWriter that must be finished before its bytes are a usable archive.
 * Nodes come as one flat list and each brainstorm picks its own out of it, so a folder export
 * scans the whole list once per brainstorm written.
 */
#include "app/library/transfer/export_archive.h"

#include <zlib.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <nlohmann/json.hpp>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/zip.h>
#include <algorithm>
#include <set>
#include <stdexcept>

#include "app/library/transfer/export_names.h"
#include "app/model/canvas/image_cache.h"
#include "app/model/canvas/image_reference.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;

// rw-r--r-- in the Unix half of the external attributes, so unpacked files are plainly readable.
constexpr quint32 kEntryPermissions = 0644u << 16;

std::string exportTimeText(const DateTime& exportedAt) { return exportedAt.toLocal().toIsoString(); }

bool isAscii(const std::string& text) {
  // Without the cast, a signed char would make UTF-8 bytes negative, and they would pass as ASCII.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QDateTime entryTime(const DateTime& exportedAt) {
  // Drops what is below a millisecond: 1,234,567 microseconds become 1,234 ms.
  return QDateTime::fromMSecsSinceEpoch(exportedAt.microsecondsSinceEpoch() / 1000);
}

// Writes entries into an in-memory zip; every failure of the zip library becomes an exception.
class ZipWriter {
 public:
  explicit ZipWriter(const DateTime& exportedAt) : buffer_(&bytes_), zip_(&buffer_), time_(entryTime(exportedAt)) {
    zip_.setUtf8Enabled(true);  // names are written as UTF-8 whatever the locale
    if (!zip_.open(QuaZip::mdCreate)) throw std::runtime_error("the zip file could not be created");
  }

  // The closing slash is what marks a zip entry as a directory. It is written even for a folder
  // with nothing in it, so empty folders are kept.
  void addDirectory(const std::string& name) { add(name + "/", {}, false); }
  void addFile(const std::string& name, const std::string& content) { add(name, content, true); }

  // Closing writes the zip's central directory, without which the bytes can't be opened as an
  // archive. Call it last, after all entries are added.
  QByteArray finish() {
    zip_.close();
    if (zip_.getZipError() != 0) throw std::runtime_error("the zip file could not be completed");
    return bytes_;
  }

 private:
  void add(const std::string& name, const std::string& content, bool deflate) {
    // Names are UTF-8; outside ASCII the entry says so (flag bit 11), or other tools would read
    // them in an old code page. ASCII names stay as every tool reads them.
    if (isAscii(name)) {
      // The flag belongs to the open zip and stays as the last entry left it, so it has to be
      // cleared here as well as set below.
      zipClearFlags(zip_.getZipFile(), ZIP_ENCODING_UTF8);
    } else {
      zipSetFlags(zip_.getZipFile(), ZIP_ENCODING_UTF8);
    }
    QuaZipNewInfo info(QString::fromStdString(name));
    info.dateTime = time_;
    info.externalAttr = kEntryPermissions;
    QuaZipFile file(&zip_);
    // Method 0 stores the entry as it is, which suits directories as they have no content. The
    // nullptr means no password.
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, deflate ? Z_DEFLATED : 0,
                   deflate ? Z_DEFAULT_COMPRESSION : 0)) {
      throw std::runtime_error("the zip entry " + name + " could not be added");
    }
    if (!content.empty() && file.write(content.data(), static_cast<qint64>(content.size())) !=
                                static_cast<qint64>(content.size())) {
      throw std::runtime_error("the zip entry " + name + " could not be written");
    }
    // Closing flushes the compressed rest and completes the entry, so an error can first show
    // here, after writes that seemed to succeed.
    file.close();
    if (file.getZipError() != 0) throw std::runtime_error("the zip entry " + name + " could not be written");
  }

  // The order matters: buffer_ points at bytes_ and zip_ at buffer_, and members are built from
  // the top down and destroyed from the bottom up.
  QByteArray bytes_;
  QBuffer buffer_;
  QuaZip zip_;
  QDateTime time_;
};

std::string base64OfFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("image " + path + " could not be read: " + file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  // readAll() returns what it got before an error, so without this check a cut-off picture would
  // be embedded as if whole.
  if (file.error() != QFileDevice::NoError) {
    throw std::runtime_error("image " + path + " could not be read: " + file.errorString().toStdString());
  }
  return bytes.toBase64().toStdString();
}

// Writes the folder at `path`, then its subfolders by recursion, then its own brainstorms. `path`
// is already sanitised and unique, and `visited` is shared by the whole walk.
void writeFolderTree(ZipWriter& zip, const std::vector<Folder>& folders, const std::vector<Brainstorm>& brainstorms,
                     const Folder& folder, const std::string& path, const std::vector<MindMapNode>& nodes,
                     const DateTime& exportedAt, std::set<std::string>& visited) {
  // With A and B each the parent of the other, an export of A writes A and A/B, then meets A again
  // and returns here.
  if (!visited.insert(folder.id()).second) return;
  zip.addDirectory(path);
  // One set of names per folder is enough, as each call fills a single directory.
  UniqueEntryNames names;
  for (const auto& child : folders) {
    if (child.parentFolderId() != folder.id()) continue;
    const auto name = names.take(path, sanitizeFileName(child.name()), "");
    writeFolderTree(zip, folders, brainstorms, child, path + "/" + name, nodes, exportedAt, visited);
  }
  for (const auto& brainstorm : brainstorms) {
    if (brainstorm.folderId() != folder.id()) continue;
    // Folders and brainstorms draw on the same names: beside a subfolder called "Plan.json", the
    // brainstorm "Plan" becomes "Plan (2).json".
    const auto name = names.take(path, sanitizeFileName(brainstorm.name()), ".json");
    zip.addFile(path + "/" + name, brainstormFileJson(brainstorm, nodes, exportedAt));
  }
}

}  // namespace

std::string brainstormFileJson(const Brainstorm& brainstorm, const std::vector<MindMapNode>& nodes,
                               const DateTime& exportedAt) {
  ordered_json nodeArray = ordered_json::array();
  ordered_json images = ordered_json::object();
  for (const auto& node : nodes) {
    if (node.mindmapId() != brainstorm.id()) continue;
    nodeArray.push_back(nodeToJson(node));
    const auto& imagePath = node.imagePath();
    // Ten nodes showing the same picture embed it once, under the text they all hold.
    if (!imagePath || images.contains(*imagePath)) continue;
    // A pasted or dropped picture lives in the image cache under its reference; the file
    // carries it under that reference, so the picture travels with the brainstorm.
    const std::optional<QString> file = isImageReference(*imagePath)
                                            ? imageFileOf(*imagePath)
                                            : std::optional<QString>(QString::fromStdString(*imagePath));
    if (file && QFile::exists(*file)) images[*imagePath] = base64OfFile(file->toStdString());
  }
  // ordered_json keeps the order of insertion, so format and version stand at the head of the
  // file.
  ordered_json file = ordered_json::object();
  file["format"] = "velmora.brainstorm";
  file["version"] = 1;
  file["exportedAt"] = exportTimeText(exportedAt);
  ordered_json fields = ordered_json::object();
  fields["name"] = brainstorm.name();
  // A missing description is written as null, so the key is there either way.
  fields["description"] = brainstorm.description() ? ordered_json(*brainstorm.description()) : ordered_json(nullptr);
  fields["colorIndex"] = brainstorm.colorIndex();
  file["brainstorm"] = std::move(fields);
  file["nodes"] = std::move(nodeArray);
  file["images"] = std::move(images);
  return file.dump(2);
}

std::string manifestEntry(const std::string& type, const std::string& name, const DateTime& exportedAt) {
  ordered_json manifest = ordered_json::object();
  manifest["format"] = "velmora";
  // Numbers the zip layout, apart from the version inside each brainstorm file.
  manifest["version"] = 2;
  manifest["type"] = type;
  manifest["name"] = name;
  manifest["exportedAt"] = exportTimeText(exportedAt);
  return manifest.dump();
}

QByteArray brainstormExportZip(const Brainstorm& brainstorm, const std::vector<MindMapNode>& nodes,
                               const DateTime& exportedAt) {
  ZipWriter zip(exportedAt);
  zip.addFile("manifest.json", manifestEntry("brainstorm", brainstorm.name(), exportedAt));
  zip.addFile("brainstorm.json", brainstormFileJson(brainstorm, nodes, exportedAt));
  return zip.finish();
}

QByteArray folderExportZip(const std::vector<Folder>& folders, const std::vector<Brainstorm>& brainstorms,
                           const Folder& folder, const std::vector<MindMapNode>& nodes, const DateTime& exportedAt) {
  ZipWriter zip(exportedAt);
  zip.addFile("manifest.json", manifestEntry("folder", folder.name(), exportedAt));
  std::set<std::string> visited;
  // The folder itself is the top directory: "Work" holding the brainstorm "Plan" gives "Work/" and
  // "Work/Plan.json" beside the manifest.
  writeFolderTree(zip, folders, brainstorms, folder, sanitizeFileName(folder.name()), nodes, exportedAt, visited);
  return zip.finish();
}

}  // namespace velmora

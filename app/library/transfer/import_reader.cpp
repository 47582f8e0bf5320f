#include "app/library/transfer/import_reader.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <nlohmann/json.hpp>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/unzip.h>
#include <optional>
#include <set>

#include "app/data/records/bounded_json.h"
#include "app/model/interfaces/file_chooser.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;

constexpr qint64 kReadChunk = 64 * 1024;
// The zip flag saying that the entry's name is UTF-8.
constexpr uLong kUtf8NameFlag = 1u << 11;

std::string mebibytes(std::int64_t bytes) {
  if (bytes < 1024 * 1024) return std::to_string(bytes) + " bytes";
  return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

std::string loweredEntryName(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

const ordered_json* member(const ordered_json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

ordered_json* member(ordered_json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

// The plain extension of an image key (text after its last "."), or none when the key has none
// or the rest is no plain extension; such keys are written as "png".
std::optional<std::string> plainExtensionOf(const std::string& key) {
  static const QRegularExpression plain("^[a-z0-9]{1,10}$");
  const auto dot = key.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  const QString extension = QString::fromStdString(key.substr(dot + 1)).toLower();
  if (!plain.match(extension).hasMatch()) return std::nullopt;
  return extension.toStdString();
}

ImportedBrainstorm readBrainstormFile(ordered_json& file) {
  ImportedBrainstorm result;
  result.name = "Import";
  if (const auto* brainstorm = member(std::as_const(file), "brainstorm")) {
    if (!brainstorm->is_object()) throw ImportFormatError("\"brainstorm\" is not an object");
    if (const auto* name = member(*brainstorm, "name")) {
      if (!name->is_string()) throw ImportFormatError("the brainstorm's name is not text");
      const auto text = name->get<std::string>();
      if (!QString::fromStdString(text).trimmed().isEmpty()) result.name = text;
    }
    if (const auto* description = member(*brainstorm, "description")) {
      if (!description->is_string()) throw ImportFormatError("the brainstorm's description is not text");
      result.description = description->get<std::string>();
    }
    if (const auto* colorIndex = member(*brainstorm, "colorIndex")) {
      if (!colorIndex->is_number()) throw ImportFormatError("the brainstorm's colour index is not a number");
      const double value = colorIndex->get<double>();
      if (!(value > -9.0e18 && value < 9.0e18)) throw ImportFormatError("the brainstorm's colour index is out of range");
      result.colorIndex = static_cast<std::int64_t>(value);
    }
  }
  if (const auto* nodes = member(std::as_const(file), "nodes")) {
    if (!nodes->is_array()) throw ImportFormatError("\"nodes\" is not a list");
    result.nodes.reserve(nodes->size());
    for (const auto& node : *nodes) {
      if (!node.is_object()) throw ImportFormatError("a node is not an object");
      try {
        result.nodes.push_back(nodeFromJson(node));
      } catch (const std::exception&) {
        throw ImportFormatError("a node is not readable");
      }
    }
  }
  if (auto* images = member(file, "images")) {
    if (!images->is_object()) throw ImportFormatError("\"images\" is not an object");
    for (auto& [key, value] : images->items()) {
      if (!value.is_string()) throw ImportFormatError("an image is not text");
      auto& text = value.get_ref<std::string&>();
      const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
                                                          QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded) throw ImportFormatError("an image is not Base64 text");
      const auto extension = plainExtensionOf(key);
      if (extension && !isImageExtension(*extension)) {
        result.skippedImages.push_back(key);
        continue;
      }
      // Moved: an embedded picture is the bulk of the file and is held once.
      result.images.emplace_back(key, std::move(text));
    }
  }
  return result;
}

// The error lines for the images a file brought that are no pictures.
void listSkippedImages(const std::string& shownName, const ImportedBrainstorm& brainstorm,
                       std::vector<std::string>* errors) {
  if (!errors) return;
  for (const auto& key : brainstorm.skippedImages) {
    errors->push_back(shownName + ": image \u201C" + key + "\u201D skipped, not a picture type");
  }
}

ImportedBrainstorm parseBytes(const QByteArray& bytes, const ImportLimits& limits) {
  // Checked in place: a decoded copy would double the memory of a large file.
  if (!QByteArrayView(bytes).isValidUtf8()) throw ImportFormatError("not valid UTF-8 text");
  return parseBrainstormFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), limits);
}

// The entry's bytes, failing once more than `entryLimit` come out or the archive's running
// total passes its limit.
QByteArray inflateEntry(QuaZip& zip, const std::string& shownName, const ImportLimits& limits,
                        std::int64_t& totalBytes) {
  // A declared size past the limit ends the entry unread; a smaller one proves nothing, so the
  // inflated bytes are counted all the same.
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip.getUnzFile(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    throw ImportFormatError("damaged zip entry");
  }
  if (info.uncompressed_size > static_cast<ZPOS64_T>(limits.maxEntryBytes)) {
    throw ImportFormatError("unpacks to more than " + mebibytes(limits.maxEntryBytes));
  }
  QuaZipFile file(&zip);
  if (!file.open(QIODevice::ReadOnly)) throw ImportFormatError("damaged zip entry");
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(info.uncompressed_size));
  char chunk[kReadChunk];
  for (;;) {
    const qint64 read = file.read(chunk, kReadChunk);
    if (read < 0) throw ImportFormatError("damaged zip entry");
    if (read == 0) break;
    totalBytes += read;
    if (totalBytes > limits.maxTotalBytes) {
      throw ImportFormatError("the archive unpacks to more than " + mebibytes(limits.maxTotalBytes) + " (at " +
                              shownName + ")");
    }
    if (bytes.size() + read > limits.maxEntryBytes) {
      throw ImportFormatError("unpacks to more than " + mebibytes(limits.maxEntryBytes));
    }
    bytes.append(chunk, read);
  }
  file.close();
  if (file.getZipError() != UNZ_OK) throw ImportFormatError("damaged zip entry (checksum error)");
  return bytes;
}

// Thrown for limits of the whole archive, which end it rather than one entry.
class ArchiveLimitError : public ImportFormatError {
 public:
  using ImportFormatError::ImportFormatError;
};

// The current entry's whole name, read from the zip's own record: names are up to 64 KiB,
// longer than what the zip library's convenience call keeps. UTF-8 when flagged or valid as
// such; other bytes are taken as Latin-1. None when the record cannot be read.
std::optional<std::string> currentEntryName(QuaZip& zip) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip.getUnzFile(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
  std::string name(info.size_filename, '\0');
  if (!name.empty() && unzGetCurrentFileInfo64(zip.getUnzFile(), &info, name.data(), static_cast<uLong>(name.size()),
                                               nullptr, 0, nullptr, 0) != UNZ_OK) {
    return std::nullopt;
  }
  if (QByteArrayView(name.data(), static_cast<qsizetype>(name.size())).isValidUtf8()) return name;
  if ((info.flag & kUtf8NameFlag) != 0) return std::nullopt;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toStdString();
}

// What the reading does with one entry, decided from its name alone.
struct EntryPlan {
  enum class Kind { skip, unusableName, folder, brainstorm };
  Kind kind = Kind::skip;
  std::string name;
  std::vector<std::string> parts;
};

// A file that the user would take for a brainstorm: not in the metadata folder, not hidden,
// not the manifest, ending in ".json".
EntryPlan planEntry(const std::optional<std::string>& entryName) {
  using Kind = EntryPlan::Kind;
  if (!entryName) return {Kind::unusableName, "(a name that is not readable)", {}};
  EntryPlan plan{Kind::skip, *entryName, zipPathParts(*entryName)};
  const std::string& name = plan.name;
  if (name.find("__MACOSX") != std::string::npos) return plan;
  if (name.ends_with("/")) {
    if (!plan.parts.empty()) plan.kind = Kind::folder;
    return plan;
  }
  const auto slash = name.rfind('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  const bool hidden = last.starts_with('.') && last != "." && last != ".." && last.find('\\') == std::string::npos;
  if (hidden || !loweredEntryName(last).ends_with(".json")) return plan;
  if (plan.parts.size() == 1 && plan.parts.front() == "manifest.json") return plan;
  // The name rules dropped the file's own name (such as "..\..\x.json"): say so.
  plan.kind = plan.parts.empty() || plan.parts.back() != last ? Kind::unusableName : Kind::brainstorm;
  return plan;
}

std::string pathKey(const std::vector<std::string>& parts, std::size_t count) {
  std::string key;
  for (std::size_t i = 0; i < count; ++i) key += (i == 0 ? "" : "/") + parts[i];
  return key;
}

// Every entry's plan, in the zip's order, with the archive's counts checked before anything
// is read: the folders an import would create (each prefix of a path is one), the brainstorms
// and the depth.
std::vector<EntryPlan> planArchive(QuaZip& zip, const ImportLimits& limits) {
  std::vector<EntryPlan> plans;
  std::set<std::string> folders;
  std::int64_t brainstorms = 0;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    if (static_cast<std::int64_t>(plans.size()) >= limits.maxEntries) {
      throw ImportFormatError("more than " + std::to_string(limits.maxEntries) + " entries");
    }
    EntryPlan plan = planEntry(currentEntryName(zip));
    using Kind = EntryPlan::Kind;
    if (plan.kind == Kind::folder || plan.kind == Kind::brainstorm) {
      const std::size_t depth = plan.parts.size() - (plan.kind == Kind::brainstorm ? 1 : 0);
      if (static_cast<std::int64_t>(depth) > limits.maxFolderDepth) {
        throw ImportFormatError("holds folders nested more than " + std::to_string(limits.maxFolderDepth) +
                                " levels deep");
      }
      for (std::size_t count = 1; count <= depth; ++count) folders.insert(pathKey(plan.parts, count));
      if (static_cast<std::int64_t>(folders.size()) > limits.maxFolders) {
        throw ImportFormatError("holds more than " + std::to_string(limits.maxFolders) + " folders");
      }
      if (plan.kind == Kind::brainstorm && ++brainstorms > limits.maxBrainstorms) {
        throw ImportFormatError("holds more than " + std::to_string(limits.maxBrainstorms) + " brainstorms");
      }
    }
    plans.push_back(std::move(plan));
  }
  if (zip.getZipError() != UNZ_OK) throw ImportFormatError("damaged zip file");
  return plans;
}

}  // namespace

bool isImageExtension(std::string_view extension) {
  static const std::set<std::string> images = {"png", "jpg", "jpeg", "gif", "webp", "bmp", "heic", "heif"};
  return images.contains(loweredEntryName(extension));
}

std::vector<std::string> zipPathParts(std::string_view entryName) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= entryName.size()) {
    auto end = entryName.find('/', start);
    if (end == std::string_view::npos) end = entryName.size();
    const std::string part(entryName.substr(start, end - start));
    // Also drops "." and ".." (they start with "."), so a name can never climb out of the tree.
    if (!part.empty() && part.front() != '.' && part != "__MACOSX") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

ImportedBrainstorm parseBrainstormFile(std::string_view jsonText, const ImportLimits& limits) {
  JsonLimits parseLimits{.maxBytes = limits.maxEntryBytes,
                         .maxDepth = limits.maxJsonDepth,
                         .maxValues = limits.maxJsonValues,
                         .maxStringBytes = limits.maxStringBytes,
                         .countedListKey = "nodes",
                         .maxListElements = limits.maxNodes,
                         .listElementsName = "nodes"};
  BoundedJson parsed = parseBoundedJson(jsonText, parseLimits);
  if (!parsed.refusal.empty()) throw ImportFormatError(parsed.refusal);
  // A file is taken whole or not at all, so a part too deep to read refuses all of it.
  if (parsed.cutValues > 0) throw ImportFormatError(parsed.cutReason);
  ordered_json& file = parsed.value;
  if (parsed.syntaxError || !file.is_object()) throw ImportFormatError("not a Velmora brainstorm file");
  const auto format = file.find("format");
  if (format == file.end() || !format->is_string() || format->get<std::string>() != "velmora.brainstorm") {
    throw ImportFormatError("not a Velmora brainstorm file");
  }
  return readBrainstormFile(file);
}

void readZipImport(const QByteArray& zipBytes, ImportBatch& batch, std::vector<std::string>* errors,
                   const ImportLimits& limits) {
  QByteArray bytes = zipBytes;
  QBuffer buffer(&bytes);
  readZipImport(buffer, batch, errors, limits);
}

void readZipImport(QIODevice& zipDevice, ImportBatch& batch, std::vector<std::string>* errors,
                   const ImportLimits& limits) {
  QuaZip zip(&zipDevice);
  if (!zip.open(QuaZip::mdUnzip)) throw ImportFormatError("not a readable zip file");
  if (zip.getEntriesCount() > limits.maxEntries) {
    throw ImportFormatError("more than " + std::to_string(limits.maxEntries) + " entries");
  }
  const std::vector<EntryPlan> plans = planArchive(zip, limits);
  std::int64_t totalBytes = 0;
  std::size_t index = 0;
  for (bool more = zip.goToFirstFile(); more && index < plans.size(); more = zip.goToNextFile(), ++index) {
    const EntryPlan& plan = plans[index];
    using Kind = EntryPlan::Kind;
    if (plan.kind == Kind::skip) continue;
    if (plan.kind == Kind::unusableName) {
      if (errors) errors->push_back(plan.name + ": skipped, the name is no usable path");
      continue;
    }
    if (plan.kind == Kind::folder) {
      batch.folderPaths.push_back(plan.parts);
      continue;
    }
    const std::string& shownName = plan.parts.back();
    const std::vector<std::string> folderPath(plan.parts.begin(), plan.parts.end() - 1);
    if (!folderPath.empty()) batch.folderPaths.push_back(folderPath);
    try {
      QByteArray content;
      try {
        content = inflateEntry(zip, shownName, limits, totalBytes);
      } catch (const ImportFormatError& error) {
        if (totalBytes > limits.maxTotalBytes) throw ArchiveLimitError(error.what());
        throw;
      }
      ImportedBrainstorm brainstorm = parseBytes(content, limits);
      content = {};
      listSkippedImages(shownName, brainstorm, errors);
      batch.entries.push_back({folderPath, std::move(brainstorm)});
    } catch (const ArchiveLimitError&) {
      throw;
    } catch (const ImportFormatError& error) {
      if (errors) errors->push_back(shownName + ": " + error.what());
    }
  }
  if (zip.getZipError() != UNZ_OK) throw ImportFormatError("damaged zip file");
}

ImportBatch readImportFiles(const std::vector<std::string>& paths, std::vector<std::string>* errors,
                            const ImportLimits& limits) {
  ImportBatch batch;
  for (const auto& path : paths) {
    const auto fileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    try {
      QFile file(QString::fromStdString(path));
      if (!QFileInfo(file).isFile()) throw ImportFormatError("not a regular file");
      if (!file.open(QIODevice::ReadOnly)) throw ImportFormatError(file.errorString().toStdString());
      const auto lower = loweredEntryName(path);
      const bool isZip = lower.ends_with(".velmora") || lower.ends_with(".zip");
      const auto sizeLimit = isZip ? limits.maxTotalBytes : limits.maxEntryBytes;
      if (file.size() > sizeLimit) throw ImportFormatError("larger than " + mebibytes(sizeLimit));
      if (isZip) {
        // Read in place: the archive's entries are inflated one at a time.
        readZipImport(file, batch, errors, limits);
        continue;
      }
      const QByteArray bytes = file.read(sizeLimit + 1);
      if (bytes.size() > sizeLimit) throw ImportFormatError("larger than " + mebibytes(sizeLimit));
      ImportedBrainstorm brainstorm = parseBytes(bytes, limits);
      listSkippedImages(fileName, brainstorm, errors);
      batch.entries.push_back({{}, std::move(brainstorm)});
    } catch (const ImportFormatError& error) {
      if (errors) errors->push_back(fileName + ": " + error.what());
    }
  }
  return batch;
}

std::vector<std::string> pickImportPaths(FileChooser& chooser) {
  return chooser.chooseOpenFiles(nullptr, "Import brainstorm or folder", "Velmora (*.velmora *.json *.zip)");
}

}  // namespace velmora

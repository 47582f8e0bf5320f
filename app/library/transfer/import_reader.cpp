#include "app/library/transfer/import_reader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <nlohmann/json.hpp>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include "app/library/transfer/transfer_file_chooser.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;

constexpr qint64 kReadChunk = 64 * 1024;

std::string mebibytes(std::int64_t bytes) {
  if (bytes < 1024 * 1024) return std::to_string(bytes) + " bytes";
  return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

std::string loweredEntryName(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

std::string strictUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) throw ImportFormatError("not valid UTF-8 text");
  return text.toStdString();
}

const ordered_json* member(const ordered_json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

ImportedBrainstorm readBrainstormFile(const ordered_json& file) {
  ImportedBrainstorm result;
  result.name = "Import";
  if (const auto* brainstorm = member(file, "brainstorm")) {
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
  if (const auto* nodes = member(file, "nodes")) {
    if (!nodes->is_array()) throw ImportFormatError("\"nodes\" is not a list");
    for (const auto& node : *nodes) {
      if (!node.is_object()) throw ImportFormatError("a node is not an object");
      try {
        result.nodes.push_back(nodeFromJson(node));
      } catch (const std::exception&) {
        throw ImportFormatError("a node is not readable");
      }
    }
  }
  if (const auto* images = member(file, "images")) {
    if (!images->is_object()) throw ImportFormatError("\"images\" is not an object");
    for (const auto& [key, value] : images->items()) {
      if (!value.is_string()) throw ImportFormatError("an image is not text");
      const auto text = value.get<std::string>();
      const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                          QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded) throw ImportFormatError("an image is not Base64 text");
      result.images.emplace_back(key, text);
    }
  }
  return result;
}

// The entry's bytes, failing once more than `entryLimit` come out or the archive's running
// total passes its limit.
QByteArray inflateEntry(QuaZip& zip, const std::string& shownName, const ImportLimits& limits,
                        std::int64_t& totalBytes) {
  QuaZipFile file(&zip);
  if (!file.open(QIODevice::ReadOnly)) throw ImportFormatError("damaged zip entry");
  QByteArray bytes;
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

}  // namespace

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

ImportedBrainstorm parseBrainstormFile(std::string_view jsonText) {
  const auto file = ordered_json::parse(jsonText, nullptr, false);
  if (file.is_discarded() || !file.is_object()) throw ImportFormatError("not a Velmora brainstorm file");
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
  QuaZip zip(&buffer);
  if (!zip.open(QuaZip::mdUnzip)) throw ImportFormatError("not a readable zip file");
  if (zip.getEntriesCount() > limits.maxEntries) {
    throw ImportFormatError("more than " + std::to_string(limits.maxEntries) + " entries");
  }
  std::int64_t totalBytes = 0;
  std::int64_t seen = 0;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    if (++seen > limits.maxEntries) throw ImportFormatError("more than " + std::to_string(limits.maxEntries) + " entries");
    const std::string name = zip.getCurrentFileName().toStdString();
    const auto parts = zipPathParts(name);
    if (parts.empty() || name.find("__MACOSX") != std::string::npos) continue;
    if (name.ends_with("/")) {
      batch.folderPaths.push_back(parts);
      continue;
    }
    if (!loweredEntryName(parts.back()).ends_with(".json")) continue;
    if (parts.size() == 1 && parts.front() == "manifest.json") continue;
    const std::vector<std::string> folderPath(parts.begin(), parts.end() - 1);
    if (!folderPath.empty()) batch.folderPaths.push_back(folderPath);
    try {
      QByteArray content;
      try {
        content = inflateEntry(zip, parts.back(), limits, totalBytes);
      } catch (const ImportFormatError& error) {
        if (totalBytes > limits.maxTotalBytes) throw ArchiveLimitError(error.what());
        throw;
      }
      batch.entries.push_back({folderPath, parseBrainstormFile(strictUtf8(content))});
    } catch (const ArchiveLimitError&) {
      throw;
    } catch (const ImportFormatError& error) {
      if (errors) errors->push_back(parts.back() + ": " + error.what());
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
      if (!file.open(QIODevice::ReadOnly)) throw ImportFormatError(file.errorString().toStdString());
      const auto lower = loweredEntryName(path);
      const bool isZip = lower.ends_with(".velmora") || lower.ends_with(".zip");
      const auto sizeLimit = isZip ? limits.maxTotalBytes : limits.maxEntryBytes;
      if (file.size() > sizeLimit) throw ImportFormatError("larger than " + mebibytes(sizeLimit));
      const QByteArray bytes = file.read(sizeLimit + 1);
      if (bytes.size() > sizeLimit) throw ImportFormatError("larger than " + mebibytes(sizeLimit));
      if (isZip) {
        readZipImport(bytes, batch, errors, limits);
      } else {
        batch.entries.push_back({{}, parseBrainstormFile(strictUtf8(bytes))});
      }
    } catch (const ImportFormatError& error) {
      if (errors) errors->push_back(fileName + ": " + error.what());
    }
  }
  return batch;
}

ImportBatch pickImportFiles(std::vector<std::string>& errors) {
  const auto& chooser = transferFileChooser();
  if (!chooser.openFiles) return {};
  const auto paths = chooser.openFiles("Import brainstorm or folder", "Velmora (*.velmora *.json *.zip)");
  if (paths.empty()) return {};
  return readImportFiles(paths, &errors);
}

}  // namespace velmora

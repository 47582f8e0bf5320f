/*
 * Stores node images under the hash of their bytes and turns references back into file paths.
 * Storing builds the reference first and resolves it through imageFileOf, so both directions obey
 * the same form.
 */
#include "app/model/canvas/image_cache.h"

#include <stdexcept>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "app/model/canvas/image_reference.h"
#include "app/platform/data_folder.h"
#include "app/platform/file_paths.h"
#include "app/platform/own_file.h"

namespace velmora {

namespace {

constexpr const char* kImageCacheName = "bilder";

// ".PNG" becomes "png", "tar.gz" becomes "targz", and "." falls back to "png".
QString storedExtension(std::string_view extension) {
  QString cleaned = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size())).toLower();
  cleaned.remove('.');
  return cleaned.isEmpty() ? QStringLiteral("png") : cleaned;
}

}  // namespace

QString nodeImageFolder() { return QDir(QString::fromStdString(resolveSupportFolder())).filePath(kImageCacheName); }

std::string storeImageBytes(const QByteArray& bytes, std::string_view extension) {
  const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  const std::string reference =
      std::string(kImageReferencePrefix) + (hash + QLatin1Char('.') + storedExtension(extension)).toStdString();
  const std::optional<QString> file = imageFileOf(reference);
  // An extension such as "svg+xml" is refused here, before any folder or file is created.
  if (!file) throw std::runtime_error("The extension cannot name a stored image: " + std::string(extension));
  // Equal bytes give an equal hash, so a file already there is reused without a write. The same
  // bytes under another extension make a second file.
  if (isOwnRegularFile(file->toStdString())) return reference;
  createFolders(nodeImageFolder().toStdString());
  // Written whole or not at all (a half-written file would pass for the image under its hash),
  // and never through a link in its place.
  try {
    writeOwnFileWhole(file->toStdString(), {bytes.constData(), static_cast<std::size_t>(bytes.size())});
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string("The image could not be stored: ") + error.what());
  }
  return reference;
}

std::optional<QString> imageFileOf(std::string_view reference) {
  const std::optional<std::string> name = imageReferenceFileName(reference);
  if (!name) return std::nullopt;
  return QDir(nodeImageFolder()).filePath(QString::fromStdString(*name));
}

}  // namespace velmora

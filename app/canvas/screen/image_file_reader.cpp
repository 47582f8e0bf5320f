#include "app/canvas/screen/image_file_reader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/canvas/nodes/node_image_store.h"

namespace velmora {
namespace {

#ifndef _WIN32
// Opened without waiting (a pipe would wait for a writer forever) and checked on the open file
// itself, so a file swapped for a pipe after the path check is refused too.
std::optional<QByteArray> readRegularFile(const std::string& path, qint64 maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<QByteArray> bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
    QByteArray read(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < read.size()) {
      const ssize_t got = ::read(fd, read.data() + done, static_cast<std::size_t>(read.size() - done));
      if (got <= 0) break;
      done += got;
    }
    // A file that shrank while read keeps what it had; one that grew is cut at its size.
    read.truncate(done);
    bytes = std::move(read);
  }
  ::close(fd);
  return bytes;
}
#else
std::optional<QByteArray> readRegularFile(const std::string& path, qint64 maxBytes) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) return std::nullopt;
  return file.read(maxBytes);
}
#endif

}  // namespace

std::optional<ImageFileContent> readImageFile(const std::string& path, qint64 maxBytes) {
  // Regular files on a local disk only, the rule of the copy side.
  if (!isOpenablePlainImagePath(path)) return std::nullopt;
  std::optional<QByteArray> bytes = readRegularFile(path, maxBytes);
  if (!bytes || bytes->isEmpty()) return std::nullopt;
  QBuffer buffer(&*bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // The reader's allocation limit refuses pictures whose pixels would not fit in memory.
  const QImage picture = reader.read();
  if (picture.isNull()) return std::nullopt;
  return ImageFileContent{std::move(*bytes), picture.size()};
}

void readImageFilesInBackground(std::vector<std::string> paths, QObject* context,
                                std::function<void(std::vector<std::optional<ImageFileContent>>)> done) {
  const QPointer<QObject> alive(context);
  QtConcurrent::run([paths = std::move(paths)] {
    std::vector<std::optional<ImageFileContent>> contents;
    contents.reserve(paths.size());
    for (const std::string& path : paths) contents.push_back(readImageFile(path));
    return contents;
  }).then(QCoreApplication::instance(), [alive, done = std::move(done)](std::vector<std::optional<ImageFileContent>> contents) {
    if (alive) done(std::move(contents));
  });
}

}  // namespace velmora

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QSize>

namespace velmora {

// A picture file as a drop, a paste or the image action bring it.
struct ImageFileContent {
  QByteArray bytes;
  QSize pixels;  // as decoded, turned upright
};

// Larger files are refused unread: a node's picture is never this big, and the bytes are
// held whole while stored and offered to the team space.
inline constexpr qint64 kMaxImageFileBytes = 32LL * 1024 * 1024;

// The file's bytes when it is a regular file on a local disk of at most `maxBytes` that decodes
// as a picture; none otherwise. A pipe, a device or a network path is never opened for reading,
// so this cannot block. Safe on any thread.
std::optional<ImageFileContent> readImageFile(const std::string& path, qint64 maxBytes = kMaxImageFileBytes);

// readImageFile for every path, in order, on a worker thread; `done` gets the results on the UI
// thread, unless `context` is gone by then.
void readImageFilesInBackground(std::vector<std::string> paths, QObject* context,
                                std::function<void(std::vector<std::optional<ImageFileContent>>)> done);

}  // namespace velmora

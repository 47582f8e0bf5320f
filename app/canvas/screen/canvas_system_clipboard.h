#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

namespace velmora {

// The system clipboard as the canvas uses it, through the native clipboard plug-in of the
// engine. Every answer arrives later on the UI thread; without an engine, or when the plug-in
// fails, a read gives nothing and a write is dropped: clipboard trouble is never the user's.
class CanvasSystemClipboard {
 public:
  // The clipboard's image as PNG bytes, or none.
  static void readImage(std::function<void(std::optional<QByteArray> png)> done);
  // The local files on the clipboard (empty when none).
  static void readFiles(std::function<void(std::vector<std::string> paths)> done);
  // `done` runs once the plug-in answered, with whether the clipboard took the content.
  static void writeImage(const QByteArray& png, std::function<void(bool written)> done);
  static void writeFiles(const std::vector<std::string>& paths, std::function<void(bool written)> done);
};

}  // namespace velmora

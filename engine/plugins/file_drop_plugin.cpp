/*
 * Turns drags over the engine's view into filesDropped calls on the file drop channel.
 * Registration switches drops on for the view and installs a filter that sees its events first.
 * The filter accepts a drag only if it carries at least one local file, and otherwise lets the
 * view handle the event itself.
 */
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/method_channel.h"
#include "engine/plugins/native_plugins.h"
#include "engine/qt_host.h"

namespace velmora::engine {

namespace {

nlohmann::json localPaths(const QMimeData* data) {
  nlohmann::json paths = nlohmann::json::array();
  if (data == nullptr) return paths;
  for (const QUrl& url : data->urls()) {
    // Web addresses in the same drag are skipped, so two files and one http link give two paths.
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

// Watches the view for drags of local files and reports each drop to the application.
class FileDropFilter : public QObject {
 public:
  // The view becomes the QObject parent, so it deletes the filter along with itself.
  FileDropFilter(QWidget* view, BinaryMessenger& messenger)
      : QObject(view), channel_(messenger, kFileDropChannel) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Enter and move are both checked, because Qt asks again while the pointer travels and a
        // refused move would refuse the drop there.
        if (localPaths(drag->mimeData()).empty()) return false;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        nlohmann::json paths = localPaths(drop->mimeData());
        if (paths.empty()) return false;
        drop->acceptProposedAction();
        // The position is relative to the view, in Qt's logical pixels.
        const QPointF at = drop->position();
        channel_.invokeMethod("filesDropped", {{"paths", std::move(paths)}, {"x", at.x()}, {"y", at.y()}});
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  MethodChannel channel_;
};

}  // namespace

void registerFileDropPlugin(PluginRegistrar& registrar) {
  QWidget* view = viewWidget(registrar);
  // Without a view there is nothing to watch, and the plug-in stays unregistered.
  if (view == nullptr) return;
  view->setAcceptDrops(true);
  view->installEventFilter(new FileDropFilter(view, registrar.messenger()));
}

}  // namespace velmora::engine

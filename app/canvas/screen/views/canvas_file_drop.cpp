/*
 * Turns file drags over the engine's host widget into two callbacks: whether local files hover
 * over the area, and which paths were dropped where. Hovering is read from Qt's drag events
 * through an event filter, while the dropped paths come as a call on the engine's file drop
 * channel. Both take their point through onArea, which maps it from the host to the area.
 */
#include "app/canvas/screen/views/canvas_file_drop.h"

#include <optional>

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "engine/app_engine.h"
#include "engine/method_channel.h"
#include "engine/plugin_channels.h"

namespace velmora {

namespace {

// One local file is enough, even among web links.
bool carriesLocalFiles(const QMimeData* data) {
  if (data == nullptr) return false;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return true;
  }
  return false;
}

}  // namespace

CanvasFileDrop::CanvasFileDrop(QWidget* area, HoverChanged hoverChanged, Dropped dropped)
    : QObject(area), area_(area), hoverChanged_(std::move(hoverChanged)), dropped_(std::move(dropped)) {
  engine::AppEngine* engine = engine::appEngine();
  if (engine == nullptr) return;
  host_ = engine->view();
  if (host_) host_->installEventFilter(this);
  // Tells the destructor that the channel's handler is this object's to clear; the handler
  // captures `this` and must not outlive it.
  channelSet_ = true;
  engine::MethodChannel(engine->messenger(), engine::kFileDropChannel)
      .setMethodCallHandler([this](const engine::MethodCall& call, const engine::MethodReply& reply) {
        // Answered before any check, so calls that are then ignored get their reply too.
        reply.success();
        if (call.method != "filesDropped" || !call.arguments.is_object()) return;
        const nlohmann::json& arguments = call.arguments;
        if (!arguments.contains("paths") || !arguments["paths"].is_array()) return;
        const double x = arguments.value("x", 0.0);
        const double y = arguments.value("y", 0.0);
        std::vector<std::string> paths;
        for (const nlohmann::json& path : arguments["paths"]) {
          if (path.is_string()) paths.push_back(path.get<std::string>());
        }
        // Hovering ends even when the drop misses the area, and before the files are handed on.
        setHover(false);
        if (const std::optional<QPointF> at = onArea(QPointF(x, y)); at && dropped_) dropped_(paths, *at);
      });
}

CanvasFileDrop::~CanvasFileDrop() {
  if (host_) host_->removeEventFilter(this);
  engine::AppEngine* engine = engine::appEngine();
  if (channelSet_ && engine != nullptr) {
    engine::MethodChannel(engine->messenger(), engine::kFileDropChannel).setMethodCallHandler({});
  }
}

std::optional<QPointF> CanvasFileDrop::onArea(const QPointF& hostPoint) const {
  // mapFrom needs the host to be the area itself or one of its ancestors. With the area at 80, 40
  // in the host, the host's point 300, 120 becomes 220, 80.
  if (!host_ || !area_->isVisible() || (host_ != area_ && !host_->isAncestorOf(area_))) return std::nullopt;
  const QPointF at = area_->mapFrom(host_.data(), hostPoint);
  if (!QRectF(area_->rect()).contains(at)) return std::nullopt;
  return at;
}

void CanvasFileDrop::setHover(bool over) {
  if (over == over_) return;
  over_ = over;
  if (hoverChanged_) hoverChanged_(over);
}

bool CanvasFileDrop::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Qt derives the enter and move events from QDropEvent, so one cast serves both.
        const auto* drag = static_cast<QDropEvent*>(event);
        setHover(carriesLocalFiles(drag->mimeData()) && onArea(drag->position()).has_value());
        break;
      }
      case QEvent::DragLeave:
      case QEvent::Drop:
        setHover(false);
        break;
      default:
        break;
    }
  }
  // The event is only watched, not consumed, so the host still gets it.
  return QObject::eventFilter(watched, event);
}

}  // namespace velmora

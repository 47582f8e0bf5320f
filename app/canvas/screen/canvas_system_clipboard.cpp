/*
 * Translates between the canvas and the clipboard plug-in's JSON messages. Each public call goes
 * through callClipboard, which reduces the answer to a value pointer, null on failure. Reads then
 * check the JSON type before using the value, while writes look only at whether the call
 * succeeded.
 */
#include "app/canvas/screen/canvas_system_clipboard.h"

#include "engine/app_engine.h"
#include "engine/method_channel.h"
#include "engine/plugin_channels.h"

namespace velmora {

namespace {

using nlohmann::json;

// Without an engine `done` runs at once, before this returns. The pointer refers into the result,
// so a callback must copy what it keeps.
void callClipboard(const std::string& method, json arguments, std::function<void(const json* value)> done) {
  engine::AppEngine* host = engine::appEngine();
  if (host == nullptr) {
    done(nullptr);
    return;
  }
  engine::MethodChannel(host->messenger(), engine::kClipboardChannel)
      .invokeMethod(method, std::move(arguments), [done = std::move(done)](const engine::MethodResult& result) {
        done(result.isSuccess() ? &result.value() : nullptr);
      });
}

}  // namespace

void CanvasSystemClipboard::readImage(std::function<void(std::optional<QByteArray> png)> done) {
  callClipboard("readImage", nullptr, [done = std::move(done)](const json* value) {
    if (value == nullptr || !value->is_string()) return done(std::nullopt);
    const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(value->get<std::string>()));
    // An empty decoding result counts as no image, so a caller that gets bytes gets at least one.
    done(png.isEmpty() ? std::nullopt : std::optional<QByteArray>(png));
  });
}

void CanvasSystemClipboard::readFiles(std::function<void(std::vector<std::string> paths)> done) {
  callClipboard("readFiles", nullptr, [done = std::move(done)](const json* value) {
    std::vector<std::string> paths;
    if (value != nullptr && value->is_array()) {
      for (const json& path : *value) {
        // Entries that are not strings are skipped, and the other paths still arrive.
        if (path.is_string()) paths.push_back(path.get<std::string>());
      }
    }
    done(std::move(paths));
  });
}

void CanvasSystemClipboard::writeImage(const QByteArray& png, std::function<void(bool written)> done) {
  callClipboard("writeImage", {{"png", png.toBase64().toStdString()}}, [done = std::move(done)](const json* value) {
    // A write's callback may be empty, unlike a read's. A successful answer counts as written
    // whatever value it carries.
    if (done) done(value != nullptr);
  });
}

void CanvasSystemClipboard::writeFiles(const std::vector<std::string>& paths, std::function<void(bool written)> done) {
  callClipboard("writeFiles", {{"paths", paths}}, [done = std::move(done)](const json* value) {
    if (done) done(value != nullptr);
  });
}

}  // namespace velmora

/*
 * Serves the clipboard channel: handle takes a call by its method name and answers through the
 * reply, with images travelling as base64 text and files as lists of local paths. Reads answer
 * with data even when there is nothing to read, null for an image and an empty list for files.
 * Writes check the shape of their arguments before they touch the clipboard, so a refused call
 * leaves the old content in place.
 */
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "engine/engine.h"
#include "engine/method_channel.h"
#include "engine/plugins/native_plugins.h"

namespace velmora::engine {

namespace {

using nlohmann::json;

json readImage() {
  const QImage image = QGuiApplication::clipboard()->image();
  // With no image on the clipboard the JSON null goes back as a success, not as an error.
  if (image.isNull()) return nullptr;
  QByteArray png;
  // The buffer writes straight into png, which therefore has to be declared before it and outlive
  // it.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png.toBase64().toStdString();
}

json readFiles() {
  json paths = json::array();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

void handle(const MethodCall& call, const MethodReply& reply) {
  const json& arguments = call.arguments;
  if (call.method == "readImage") return reply.success(readImage());
  if (call.method == "readFiles") return reply.success(readFiles());
  if (call.method == "writeImage") {
    if (!arguments.is_object() || !arguments.contains("png") || !arguments["png"].is_string()) {
      return reply.error("bad_arguments", "writeImage needs a png text.");
    }
    // fromBase64 skips characters that are not base64 instead of failing, so damaged text is
    // noticed only when the image does not decode.
    const QByteArray bytes =
        QByteArray::fromBase64(QByteArray::fromStdString(arguments["png"].get<std::string>()));
    // No format is named, so Qt tells it from the bytes; the field is called png, but other
    // formats Qt can read are taken too.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) return reply.error("bad_image", "The image data does not decode.");
    QGuiApplication::clipboard()->setImage(image);
    return reply.success();
  }
  if (call.method == "writeFiles") {
    if (!arguments.is_object() || !arguments.contains("paths") || !arguments["paths"].is_array()) {
      return reply.error("bad_arguments", "writeFiles needs a list of paths.");
    }
    QList<QUrl> urls;
    for (const json& path : arguments["paths"]) {
      // Entries that are not text are left out without an error, so a list with none still
      // replaces the clipboard content with an empty list.
      if (path.is_string()) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path.get<std::string>())));
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return reply.success();
  }
  reply.notImplemented();
}

}  // namespace

void registerClipboardPlugin(PluginRegistrar& registrar) {
  MethodChannel(registrar.messenger(), kClipboardChannel).setMethodCallHandler(handle);
}

}  // namespace velmora::engine

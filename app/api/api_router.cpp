/*
 * Finds the handler for a request and turns whatever it throws into an answer. Routes are tried in
 * the order they were added, segment by segment, and the first whose method and whole path fit is
 * run. When none fits, the caller gets no value, which ApiHttpServer::handle answers with 404; a
 * known path with the wrong method ends the same way.
 */
#include "app/api/api_router.h"

#include <QUrl>
#include <optional>
#include <utility>

#include "app/platform/write_failure.h"

namespace velmora {
namespace {

constexpr int kHandlerFailed = 500;
const QByteArray kIdSegment = "<id>";

constexpr int kInsufficientStorage = 507;

// A failed write is answered as JSON with its reason, 507 for a full disk and 500 otherwise. Other
// exceptions give a plain text that tells nothing of the cause.
ApiResponse answerOf(const RouteHandler& handler, const RouteCall& call) {
  try {
    return handler(call);
  } catch (const std::exception& error) {
    // A write the disk refused is said as such, so a tool can tell a full disk from a bad request.
    if (const std::optional<WriteFailure> failure = writeFailureOf(error)) {
      return jsonError(failure->diskFull ? kInsufficientStorage : kHandlerFailed, failure->reason);
    }
    return plainTextResponse(kHandlerFailed, "Internal Server Error");
  } catch (...) {  // any failure of a handler is the client's 500, never the program's
    return plainTextResponse(kHandlerFailed, "Internal Server Error");
  }
}

}  // namespace

void ApiRouter::get(const QString& path, RouteHandler handler) { add({"GET", "HEAD"}, path, std::move(handler)); }

void ApiRouter::post(const QString& path, RouteHandler handler) { add({"POST"}, path, std::move(handler)); }

void ApiRouter::patch(const QString& path, RouteHandler handler) { add({"PATCH"}, path, std::move(handler)); }

void ApiRouter::remove(const QString& path, RouteHandler handler) { add({"DELETE"}, path, std::move(handler)); }

void ApiRouter::add(QList<QByteArray> methods, const QString& path, RouteHandler handler) {
  // The leading "/" gives an empty first segment: "/boards/<id>" becomes "", "boards", "<id>".
  // Request paths are split the same way, so "/boards/7" has three segments and fits, while
  // "/boards/7/" has four and does not.
  routes_.push_back({std::move(methods), path.toUtf8().split('/'), std::move(handler)});
}

std::optional<ApiResponse> ApiRouter::route(const ApiRequest& request) const {
  const QList<QByteArray> segments = request.path.split('/');
  for (const Route& route : routes_) {
    if (!route.methods.contains(request.method) || route.segments.size() != segments.size()) continue;
    std::string id;
    bool matches = true;
    for (qsizetype i = 0; i < segments.size() && matches; ++i) {
      if (route.segments[i] == kIdSegment) {
        // Decoded only after the split, so an id with "%2F" in it stays one segment. A route with
        // two "<id>" would keep just the last.
        id = QUrl::fromPercentEncoding(segments[i]).toStdString();
        matches = !id.empty();
      } else {
        // Fixed segments are compared as sent, so letter case and percent-escapes count.
        matches = route.segments[i] == segments[i];
      }
    }
    if (matches) return answerOf(route.handler, RouteCall{request, std::move(id)});
  }
  return std::nullopt;
}

}  // namespace velmora

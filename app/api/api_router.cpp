#include "app/api/api_router.h"

#include <QHttpServerRouter>
#include <QHttpServerRouterRule>
#include <QRegularExpressionMatch>
#include <utility>

namespace velmora {
namespace {

constexpr int kInternalServerError = 500;
const QString kIdPlaceholder = QStringLiteral("<id>");

ApiResponse answerOf(const RouteHandler& handler, const RouteCall& call) {
  try {
    return handler(call);
  } catch (...) {  // any failure of a handler is the client's 500, never the program's
    return plainTextResponse(kInternalServerError, "Internal Server Error");
  }
}

}  // namespace

ApiRouter::ApiRouter() : router_(std::make_unique<QHttpServerRouter>()) {}

ApiRouter::~ApiRouter() = default;

void ApiRouter::get(const QString& path, RouteHandler handler) {
  add(QHttpServerRequest::Method::Get | QHttpServerRequest::Method::Head, path, std::move(handler));
}

void ApiRouter::post(const QString& path, RouteHandler handler) {
  add(QHttpServerRequest::Method::Post, path, std::move(handler));
}

void ApiRouter::patch(const QString& path, RouteHandler handler) {
  add(QHttpServerRequest::Method::Patch, path, std::move(handler));
}

void ApiRouter::remove(const QString& path, RouteHandler handler) {
  add(QHttpServerRequest::Method::Delete, path, std::move(handler));
}

void ApiRouter::add(QHttpServerRequest::Methods methods, const QString& path, RouteHandler handler) {
  const bool hasId = path.contains(kIdPlaceholder);
  QString pattern = path;
  pattern.replace(kIdPlaceholder, QStringLiteral("<arg>"));
  auto rule = std::make_unique<QHttpServerRouterRule>(
      pattern, methods,
      [this, hasId, handler = std::move(handler)](const QRegularExpressionMatch& match,
                                                  const QHttpServerRequest& request, QTcpSocket*) {
        const std::string id = hasId ? match.captured(1).toStdString() : std::string();
        *answer_ = answerOf(handler, RouteCall{request, id});
      });
  // The view type tells the router what the placeholder captures: one text segment.
  if (hasId) {
    router_->addRule<void (*)(QString)>(std::move(rule));
  } else {
    router_->addRule<void (*)()>(std::move(rule));
  }
}

std::optional<ApiResponse> ApiRouter::route(const QHttpServerRequest& request, QTcpSocket* socket) const {
  std::optional<ApiResponse> answer;
  answer_ = &answer;
  const bool matched = router_->handleRequest(request, socket);
  answer_ = nullptr;
  if (!matched) return std::nullopt;
  return answer;
}

}  // namespace velmora

#pragma once

#include <QHttpServerRequest>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/api/api_response.h"

QT_BEGIN_NAMESPACE
class QHttpServerRouter;
class QTcpSocket;
QT_END_NAMESPACE

namespace velmora {

// What a route handler gets: the request and the path segment that "<id>" matched (empty for
// a path without one).
struct RouteCall {
  const QHttpServerRequest& request;
  std::string id;
};

using RouteHandler = std::function<ApiResponse(const RouteCall&)>;

// The route table of the local API. Paths are matched whole; "<id>" stands for one path
// segment. A handler that throws is answered 500 "Internal Server Error".
class ApiRouter {
 public:
  ApiRouter();
  ~ApiRouter();
  ApiRouter(const ApiRouter&) = delete;
  ApiRouter& operator=(const ApiRouter&) = delete;

  // A GET route answers HEAD as well; the server leaves out the body then.
  void get(const QString& path, RouteHandler handler);
  void post(const QString& path, RouteHandler handler);
  void patch(const QString& path, RouteHandler handler);
  void remove(const QString& path, RouteHandler handler);

  // The answer of the first route that matches the method and the path, or none.
  std::optional<ApiResponse> route(const QHttpServerRequest& request, QTcpSocket* socket) const;

 private:
  void add(QHttpServerRequest::Methods methods, const QString& path, RouteHandler handler);

  std::unique_ptr<QHttpServerRouter> router_;
  // Where the matched rule puts its answer while route() runs; Qt's rules answer nothing.
  mutable std::optional<ApiResponse>* answer_ = nullptr;
};

}  // namespace velmora

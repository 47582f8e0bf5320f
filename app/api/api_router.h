#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_request.h"
#include "app/api/api_response.h"

namespace velmora {

// What a route handler gets: the request and the path segment that "<id>" matched (empty for
// a path without one).
struct RouteCall {
  const ApiRequest& request;
  std::string id;
};

using RouteHandler = std::function<ApiResponse(const RouteCall&)>;

// The route table of the local API. Paths are matched whole; "<id>" stands for one non-empty
// path segment, which the handler gets with its percent-escapes decoded. A handler that throws
// is answered 500 "Internal Server Error".
class ApiRouter {
 public:
  // A GET route answers HEAD as well; the server leaves out the body then.
  void get(const QString& path, RouteHandler handler);
  void post(const QString& path, RouteHandler handler);
  void patch(const QString& path, RouteHandler handler);
  void remove(const QString& path, RouteHandler handler);

  // The answer of the first route that matches the method and the path, or none.
  std::optional<ApiResponse> route(const ApiRequest& request) const;

 private:
  struct Route {
    QList<QByteArray> methods;
    QList<QByteArray> segments;  // "<id>" for the one that varies
    RouteHandler handler;
  };

  void add(QList<QByteArray> methods, const QString& path, RouteHandler handler);

  std::vector<Route> routes_;
};

}  // namespace velmora

#pragma once

#include <QByteArray>
#include <optional>

#include "app/api/api_request.h"
#include "app/api/api_response.h"
#include "app/api/api_router.h"

namespace velmora::testing {

// Routes one request as the local API server hands it over, with a JSON body, but without a
// connection: what the route answers, or none for a path no route takes.
inline std::optional<ApiResponse> routeRequest(const ApiRouter& router, const QByteArray& method,
                                               const QByteArray& path, const QByteArray& body = {}) {
  ApiRequest request;
  request.method = method;
  request.target = request.path = path;
  request.body = body;
  request.headers = {{"content-type", "application/json"}};
  return router.route(request);
}

}  // namespace velmora::testing

#pragma once

#include <functional>

#include "app/api/api_response.h"

QT_BEGIN_NAMESPACE
class QHttpServerRequest;
QT_END_NAMESPACE

namespace velmora {

// The rest of the chain that a guard lets a request through to.
using ApiHandler = std::function<ApiResponse(const QHttpServerRequest&)>;

// Keeps web pages out: a request that carries an Origin, Sec-Fetch-Site or Sec-Fetch-Mode
// header with a value, or whose Host names anything but this computer's loopback address,
// is refused with 403. A request without a Host header passes, as local tools may send none.
ApiResponse rejectBrowserRequests(const QHttpServerRequest& request, const ApiHandler& next);

// Lets only "/health" through while no profile's storage is open; everything else gets 503.
ApiResponse requireSignedIn(const QHttpServerRequest& request, const ApiHandler& next);

}  // namespace velmora

#pragma once

#include <functional>

#include "app/api/api_request.h"
#include "app/api/api_response.h"

namespace velmora {

// The rest of the chain that a guard lets a request through to.
using ApiHandler = std::function<ApiResponse(const ApiRequest&)>;

// Keeps web pages out: a request that carries an Origin, Sec-Fetch-Site or Sec-Fetch-Mode
// header with a value, or whose Host names anything but this computer's loopback address,
// is refused with 403. A request without a Host header passes, as local tools may send none.
// A target in absolute form is held to the same rule, and must name the host.
ApiResponse rejectBrowserRequests(const ApiRequest& request, const ApiHandler& next);

// Lets only "/health" through while no profile's storage is open; everything else gets 503.
ApiResponse requireSignedIn(const ApiRequest& request, const ApiHandler& next);

}  // namespace velmora

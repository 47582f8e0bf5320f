#include "app/api/api_guards.h"

#include <algorithm>
#include <array>

#include "app/api/route_support.h"
#include "app/data/profile/profile_storage.h"

namespace velmora {
namespace {

constexpr int kServiceUnavailable = 503;

// The name before the first ":", lower-cased: the port does not matter.
bool isLoopbackName(const QByteArray& hostAndPort) {
  const qsizetype colon = hostAndPort.indexOf(':');
  const QByteArray name = (colon < 0 ? hostAndPort : hostAndPort.first(colon)).toLower();
  return name == "127.0.0.1" || name == "localhost";
}

}  // namespace

ApiResponse rejectBrowserRequests(const ApiRequest& request, const ApiHandler& next) {
  // Browsers add these to every request a page makes, and a page cannot remove them.
  const std::array<QByteArray, 3> kBrowserHeaders = {"origin", "sec-fetch-site", "sec-fetch-mode"};
  // Every header of the name counts, so an empty first one cannot hide a second.
  for (const auto& [name, value] : request.headers) {
    if (!value.isEmpty() && std::find(kBrowserHeaders.begin(), kBrowserHeaders.end(), name) != kBrowserHeaders.end()) {
      return jsonError(kForbidden, "Diese Schnittstelle ist nicht für Webseiten.");
    }
  }
  // A page on a name that resolves to 127.0.0.1 still sends its own name as the Host.
  const QByteArray host = request.value("host");
  const qsizetype colon = host.indexOf(':');
  const bool noHostName = (colon < 0 ? host : host.first(colon)).isEmpty();
  // An absolute target would otherwise name a host past the Host header.
  if ((!noHostName && !isLoopbackName(host)) || (request.absoluteForm && !isLoopbackName(request.authority))) {
    return jsonError(kForbidden, "Unerwarteter Host.");
  }
  return next(request);
}

ApiResponse requireSignedIn(const ApiRequest& request, const ApiHandler& next) {
  if (request.path == "/health" || openProfileId()) return next(request);
  return jsonError(kServiceUnavailable, "Niemand angemeldet");
}

}  // namespace velmora

#include "app/api/api_guards.h"

#include <QHttpServerRequest>
#include <QUrl>
#include <array>

#include "app/data/profile/profile_storage.h"

namespace velmora {
namespace {

constexpr int kForbidden = 403;
constexpr int kServiceUnavailable = 503;

}  // namespace

ApiResponse rejectBrowserRequests(const QHttpServerRequest& request, const ApiHandler& next) {
  // Browsers add these to every request a page makes, and a page cannot remove them.
  constexpr std::array<const char*, 3> kBrowserHeaders = {"origin", "sec-fetch-site", "sec-fetch-mode"};
  for (const char* name : kBrowserHeaders) {
    if (!request.value(name).isEmpty()) return jsonError(kForbidden, "Diese Schnittstelle ist nicht für Webseiten.");
  }
  // A page on a name that resolves to 127.0.0.1 still sends its own name as the Host.
  const QByteArray host = request.value("host");
  const qsizetype colon = host.indexOf(':');
  const QByteArray name = (colon < 0 ? host : host.first(colon)).toLower();
  if (!name.isEmpty() && name != "127.0.0.1" && name != "localhost") {
    return jsonError(kForbidden, "Unerwarteter Host.");
  }
  return next(request);
}

ApiResponse requireSignedIn(const QHttpServerRequest& request, const ApiHandler& next) {
  if (request.url().path() == QLatin1String("/health") || openProfileId()) return next(request);
  return jsonError(kServiceUnavailable, "Niemand angemeldet");
}

}  // namespace velmora

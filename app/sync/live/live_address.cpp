/*
 * Derives the live WebSocket address from a server address, which must have a scheme and a host.
 */
#include "app/sync/live/live_address.h"

namespace velmora {

std::optional<QUrl> liveAddressOf(const std::string& serverAddress) {
  std::string address = serverAddress;
  if (address.starts_with("http")) address.replace(0, 4, "ws");
  QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return std::nullopt;
  // "/sync//" becomes "/sync/live"; an empty path or "/" becomes "/live".
  QString path = url.path();
  while (path.endsWith('/')) path.chop(1);
  url.setPath(path + "/live");
  return url;
}

}  // namespace velmora

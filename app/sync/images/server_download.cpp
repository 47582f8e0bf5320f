#include "app/sync/images/server_download.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "app/sync/sync_server_client.h"
#include "app/sync/sync_server_error.h"

namespace velmora {

QCoro::Task<std::optional<QByteArray>> downloadServerFile(SyncServerClient& client, std::string path,
                                                          std::string failureText) {
  QNetworkReply* reply = client.connection().get(client.requestHeaders(client.buildUri(path)));
  const QPointer<QNetworkReply> guard(reply);
  co_await reply;
  if (guard.isNull()) throw SyncServerError("Server not reachable.", false);
  reply->deleteLater();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) throw SyncServerError("Server not reachable.", false);
  std::optional<QByteArray> bytes;
  if (status.toInt() == 404) co_return bytes;
  if (status.toInt() != 200) {
    throw SyncServerError(failureText + " (" + std::to_string(status.toInt()) + ").", false);
  }
  bytes = reply->readAll();
  co_return bytes;
}

}  // namespace velmora

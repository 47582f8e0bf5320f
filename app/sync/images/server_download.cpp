/*
 * Fetches one file over the client's connection and sorts the outcome into bytes, none or a
 * SyncServerError.
 */
#include "app/sync/images/server_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <utility>

#include "app/model/service/http_answer.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"

namespace velmora {

QCoro::Task<std::optional<QByteArray>> downloadServerFile(SyncServerClient& client, std::string path,
                                                          std::string failureText) {
  QNetworkReply* reply = client.connection().get(client.requestHeaders(client.buildUri(path)));
  HttpAnswer answer = co_await awaitHttpAnswer(reply, client.limits().download, client.limits().fileBytes);
  // Size and reachability are judged before the status, so an answer over the limit raises even
  // when its status is 200.
  if (answer.tooLarge) throw SyncServerError("Server answer too large.", false);
  if (!answer.reached) throw SyncServerError("Server not reachable.", false);
  std::optional<QByteArray> bytes;
  if (answer.status == 404) co_return bytes;
  if (answer.status != 200) {
    // With "Bild konnte nicht geladen werden" and status 500 the text is "Bild konnte nicht
    // geladen werden (500).".
    throw SyncServerError(failureText + " (" + std::to_string(answer.status) + ").", false);
  }
  bytes = std::move(answer.body);
  co_return bytes;
}

}  // namespace velmora

#include "app/account/auth/controller/delete_server_account.h"

#include <QNetworkAccessManager>

#include "app/model/service/sync_server_client.h"

namespace velmora {

QCoro::Task<> deleteServerAccount(SyncServerClient& client, std::string password) {
  const QNetworkRequest request = client.requestHeaders(client.buildUri("/auth/me"));
  const QByteArray body = QByteArray::fromStdString(
      JsonObject{{"password", password}}.dump(-1, ' ', false, JsonObject::error_handler_t::replace));
  // Named, not a temporary of the co_await expression, so it lives exactly as long as the frame.
  SyncServerClient::StartRequest start = [request, body](QNetworkAccessManager& http) {
    return http.sendCustomRequest(request, "DELETE", body);
  };
  co_await client.sendRequest(std::move(start), "/auth/me");
}

}  // namespace velmora

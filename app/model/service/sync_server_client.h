#pragma once

#include <QCoroTask>
#include <QNetworkRequest>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/model/service/sync_server_limits.h"

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace velmora {

// A JSON object as the sync server sends and takes it.
using JsonObject = nlohmann::ordered_json;

// The one way to talk HTTP to the sync server. A client is cheap: make one for each operation
// from the current server address and token, keep it alive while its requests run, then drop it.
// Each client has an HTTP connection of its own, so clients share nothing and any number of
// requests may run at once. Everything runs on the UI thread.
class SyncServerClient {
 public:
  using Query = std::map<std::string, std::string>;
  // Starts one request on the client's connection and hands back its reply.
  using StartRequest = std::function<QNetworkReply*(QNetworkAccessManager&)>;

  SyncServerClient(std::string baseAddress, std::optional<std::string> token,
                   SyncServerLimits limits = {});
  ~SyncServerClient();
  SyncServerClient(const SyncServerClient&) = delete;
  SyncServerClient& operator=(const SyncServerClient&) = delete;

  const std::string& baseAddress() const { return baseAddress_; }
  bool hasToken() const { return token_.has_value(); }
  const SyncServerLimits& limits() const { return limits_; }
  QNetworkAccessManager& connection() { return *connection_; }

  // The base address followed by the path, as plain text; a given query becomes the URI's query.
  QUrl buildUri(const std::string& path, const std::optional<Query>& query = std::nullopt) const;
  // "content-type" always, "authorization" only while a token is set.
  QNetworkRequest requestHeaders(const QUrl& uri) const;

  // Runs one request within the time limit (the request limit when none is given) and gives the
  // answer's JSON object; an empty body is an empty object, and 3xx counts as success. Raises
  // SyncServerError when there is no answer in time ("Server not reachable.") or the status is
  // 400 or more. A body that is not a JSON object raises its own parse or type error. The label
  // (the request path) is only written to the log.
  QCoro::Task<JsonObject> sendRequest(StartRequest start, std::string label,
                                      std::optional<std::chrono::milliseconds> limit = std::nullopt);
  QCoro::Task<JsonObject> getJson(std::string path, std::optional<Query> query = std::nullopt,
                                  std::optional<std::chrono::milliseconds> limit = std::nullopt);
  QCoro::Task<JsonObject> postJson(std::string path, JsonObject body);

  // True when GET /health answers 200 within the health limit; false for everything else. It
  // sends no headers and logs nothing.
  QCoro::Task<bool> checkHealth();

 private:
  std::string baseAddress_;
  std::optional<std::string> token_;
  SyncServerLimits limits_;
  std::unique_ptr<QNetworkAccessManager> connection_;
};

// Reads an answer body as the sync server's JSON object: the charset of the content type
// decides the text (UTF-8 for "application/json" without one, else Latin-1), an empty body is
// {}, and anything but a JSON object raises nlohmann's parse or type error.
JsonObject parseAnswerBody(const QByteArray& body, const QByteArray& contentType);

}  // namespace velmora

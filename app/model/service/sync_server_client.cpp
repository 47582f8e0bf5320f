/*
 * Turns HTTP exchanges with the sync server into JSON objects or exceptions. GET and POST each
 * wrap their request in a start function and pass it to one shared routine, which awaits the
 * bounded answer, maps transport failures to errors, parses the body and then judges the status.
 * The health check goes around that routine and reduces its outcome to a bool. The client owns the
 * network manager its replies come from, so it has to stay alive until a request has finished.
 */
#include "app/model/service/sync_server_client.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>
#include <utility>

#include "app/data/records/bounded_json.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/model/service/http_answer.h"
#include "app/model/service/sync_server_error.h"

namespace velmora {

namespace {

constexpr const char* kNotReachable = "Server not reachable.";
constexpr const char* kTooLarge = "Server answer too large.";

// The charset parameter of a content type, lower-cased; empty when there is none.
QByteArray charsetOf(const QByteArray& contentType) {
  // The first part is the media type itself, so the search for parameters starts at index 1.
  const QList<QByteArray> parts = contentType.split(';');
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QByteArray parameter = parts[i].trimmed();
    const qsizetype equals = parameter.indexOf('=');
    if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset") continue;
    QByteArray value = parameter.mid(equals + 1).trimmed();
    // The value may be quoted: charset="UTF-8" gives utf-8.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    return value.toLower();
  }
  return {};
}

bool isJsonMediaType(const QByteArray& contentType) {
  return contentType.split(';').front().trimmed().toLower() == "application/json";
}

QString decodeBody(const QByteArray& body, const QByteArray& contentType) {
  QByteArray charset = charsetOf(contentType);
  if (charset.isEmpty()) charset = isJsonMediaType(contentType) ? "utf-8" : "latin1";
  QStringDecoder decoder(charset.constData());
  // A charset that this build cannot decode: UTF-8 is what servers send in practice.
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  return decoder.decode(body);
}

}  // namespace

JsonObject parseAnswerBody(const QByteArray& body, const QByteArray& contentType) {
  if (body.isEmpty()) return JsonObject::object();
  // The byte cap of the answer holds already; Latin-1 may take up to twice as many bytes as UTF-8.
  JsonLimits limits;
  // This comes to 64 MiB, taken from the default cap and not from a client's own answerBytes.
  limits.maxBytes = 2 * kDefaultAnswerBytes;
  JsonObject parsed = parseBoundedJsonOrThrow(decodeBody(body, contentType).toStdString(), "the answer", limits);
  if (!parsed.is_object()) {
    // An array or a bare number parses without error, so it is turned away here with the library's
    // own error type.
    throw JsonObject::type_error::create(302, "the answer is JSON but not an object", nullptr);
  }
  return parsed;
}

SyncServerClient::SyncServerClient(std::string baseAddress, std::optional<std::string> token,
                                   SyncServerLimits limits)
    : baseAddress_(std::move(baseAddress)),
      token_(std::move(token)),
      limits_(limits),
      connection_(std::make_unique<QNetworkAccessManager>()) {
  // A redirect is an answer of its own; following it would carry the token elsewhere.
  connection_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Defined here because the unique_ptr needs the complete QNetworkAccessManager to delete it; the
// header only declares that class.
SyncServerClient::~SyncServerClient() = default;

// No slash is added between the two strings, so the path brings its own, as "/health" does.
QUrl SyncServerClient::buildUri(const std::string& path, const std::optional<Query>& query) const {
  QUrl uri(QString::fromStdString(baseAddress_ + path));
  if (query) {
    QUrlQuery items;
    for (const auto& [name, value] : *query) {
      items.addQueryItem(QString::fromStdString(name), QString::fromStdString(value));
    }
    uri.setQuery(items);
  }
  return uri;
}

QNetworkRequest SyncServerClient::requestHeaders(const QUrl& uri) const {
  QNetworkRequest request(uri);
  request.setRawHeader("content-type", "application/json");
  if (token_) request.setRawHeader("authorization", QByteArray::fromStdString("Bearer " + *token_));
  return request;
}

QCoro::Task<JsonObject> SyncServerClient::sendRequest(StartRequest start, std::string label,
                                                      std::optional<std::chrono::milliseconds> limit) {
  HttpAnswer answer;
  // An exception while starting or awaiting leaves the answer unreached, so it ends as the same
  // "not reachable" error below. Its text goes to the log only.
  try {
    QNetworkReply* reply = start(*connection_);
    answer = co_await awaitHttpAnswer(reply, limit.value_or(limits_.request), limits_.answerBytes);
  } catch (const std::exception& error) {
    answer.failure = error.what();
  }
  // Has to come before the check of reached: an oversized answer is also marked as not reached and
  // would otherwise be reported as an unreachable server.
  if (answer.tooLarge) {
    logWarning("Server-Antwort zu groß (" + label + "): mehr als " + std::to_string(limits_.answerBytes) + " Bytes");
    throw SyncServerError(kTooLarge, false);
  }
  if (!answer.reached) {
    logWarning("Server nicht erreichbar (" + label + "): " + logExcerpt(answer.failure));
    throw SyncServerError(kNotReachable, false);
  }

  // Parsed before the status is looked at, because a refusal carries its reason in the body. An
  // error page that is not JSON therefore raises the parse error, not SyncServerError.
  JsonObject object = parseAnswerBody(answer.body, answer.contentType);
  if (answer.status < 400) co_return object;

  // A missing or non-string "error" falls back to a fixed text; calling get on another type would
  // throw.
  const auto error = object.find("error");
  const std::string message =
      error != object.end() && error->is_string() ? error->get<std::string>() : "Request failed";
  logWarning("Server meldet " + label + ": " + std::to_string(answer.status) + " " + logExcerpt(message));
  // Only 401 marks the session as rejected; a 403 or 500 leaves that flag false.
  throw SyncServerError(message, answer.status == 401);
}

QCoro::Task<JsonObject> SyncServerClient::getJson(std::string path, std::optional<Query> query,
                                                  std::optional<std::chrono::milliseconds> limit) {
  // The path is a by-value parameter, so it lives in the coroutine frame and is still valid after
  // the wait.
  const QNetworkRequest request = requestHeaders(buildUri(path, query));
  // Named before the co_await: GCC 12 mishandles lambda temporaries in a co_await's arguments.
  StartRequest start = [request](QNetworkAccessManager& http) { return http.get(request); };
  JsonObject answer = co_await sendRequest(std::move(start), path, limit);
  co_return answer;
}

QCoro::Task<JsonObject> SyncServerClient::postJson(std::string path, JsonObject body) {
  const QNetworkRequest request = requestHeaders(buildUri(path));
  // Invalid UTF-8 in a string is replaced by U+FFFD; the default handler would throw instead. The
  // -1 gives compact output without line breaks.
  const QByteArray bytes = QByteArray::fromStdString(
      body.dump(-1, ' ', false, JsonObject::error_handler_t::replace));
  // The lambda holds its own request and bytes; copying a QByteArray only shares its data.
  StartRequest start = [request, bytes](QNetworkAccessManager& http) { return http.post(request, bytes); };
  JsonObject answer = co_await sendRequest(std::move(start), path);
  co_return answer;
}

QCoro::Task<bool> SyncServerClient::checkHealth() {
  QNetworkReply* reply = connection_->get(QNetworkRequest(buildUri("/health")));
  // Awaited directly, so a timeout or refused connection comes back as an unreached answer and no
  // SyncServerError is raised. A redirect counts as unhealthy, since it is not followed and its
  // status is not 200.
  const HttpAnswer answer = co_await awaitHttpAnswer(reply, limits_.health, limits_.answerBytes);
  co_return answer.reached && answer.status == 200;
}

}  // namespace velmora

/*
 * Asks the code service to mail a code and to check one, and turns each outcome into success or a
 * sentence for the user. Both public calls build a JSON body and await post(), which gives back a
 * Reply. They then look at it in a fixed order: no answer at all, acceptance, and otherwise the
 * service's error word translated by codeErrorMessage.
 */
#include "app/account/email_code/email_code_client.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>
#include <utility>

#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/model/service/http_answer.h"
#include "app/model/service/sync_server_client.h"

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kNoConnection = "No connection. Please try again.";

// Needs both status 200 and a boolean true under "ok"; a 1 or the text "true" does not count. The
// type is tested before get<bool>(), which would throw on another type.
bool accepted(int status, const Json& reply) {
  const auto ok = reply.find("ok");
  return status == 200 && ok != reply.end() && ok->is_boolean() && ok->get<bool>();
}

}  // namespace

// The answer's text is the service's JSON or, from a broken proxy or server, anything else.
struct EmailCodeClient::Reply {
  bool reached = false;
  std::string failure;
  int status = 0;
  Json body = Json::object();
};

// Malformed JSON becomes an empty object, in which accepted() finds no "ok" and codeErrorMessage
// no "error", so the user gets the general message.
Json decodeServiceReply(const QByteArray& body) {
  try {
    return parseAnswerBody(body, "application/json");
  } catch (const Json::exception&) {
    return Json::object();
  }
}

// Looks at the body alone, not at the HTTP status. A missing, non-text or unknown "error" ends at
// the last line's general message.
std::string codeErrorMessage(const Json& reply) {
  const auto errorField = reply.find("error");
  const std::string error =
      errorField != reply.end() && errorField->is_string() ? errorField->get<std::string>() : std::string();
  if (error == "invalid") {
    const auto left = reply.find("left");
    // Only a positive whole number is shown: left 1 gives "1 try left.", left 3 gives "3 tries
    // left.", while 0 or 2.5 gives the sentence without a count.
    if (left != reply.end() && left->is_number_integer() && left->get<long long>() > 0) {
      const long long tries = left->get<long long>();
      return "That code is not right. " + std::to_string(tries) + (tries == 1 ? " try" : " tries") + " left.";
    }
    return "That code is not right.";
  }
  if (error == "expired") return "The code has expired. Ask for a new one.";
  if (error == "too_many") return "Too many wrong codes. Ask for a new one.";
  if (error == "invalid_email") return "That email address does not look right.";
  if (error == "unknown_domain") return "We could not find that email domain.";
  if (error == "mail_failed") return "We could not send the email. Please try again in a moment.";
  return "Something went wrong. Please try again.";
}

EmailCodeClient::EmailCodeClient(std::string baseAddress, std::chrono::milliseconds limit)
    : baseAddress_(std::move(baseAddress)), limit_(limit), http_(std::make_unique<QNetworkAccessManager>()) {}

// Defined here, where QNetworkAccessManager is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
EmailCodeClient::~EmailCodeClient() = default;

// Takes path and body by value, so the coroutine owns them while it is suspended.
QCoro::Task<EmailCodeClient::Reply> EmailCodeClient::post(std::string path, Json body) {
  // The paths bring their own leading slash, so the base address should end without one.
  QNetworkRequest request(QUrl(QString::fromStdString(baseAddress_ + path)));
  request.setRawHeader("content-type", "application/json");
  // With the replace handler, invalid UTF-8 in a name or code goes out as U+FFFD; the default
  // handler would throw.
  const QByteArray bytes = QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
  const HttpAnswer answer = co_await awaitHttpAnswer(http_->post(request, bytes), limit_);
  Reply reply{.reached = answer.reached, .failure = answer.failure, .status = answer.status};
  if (answer.reached) reply.body = decodeServiceReply(answer.body);
  co_return reply;
}

QCoro::Task<CodeRequestResult> EmailCodeClient::requestEmailCode(std::string email, std::string name, bool renew) {
  // Named before the co_await: GCC 12 mishandles temporaries in a co_await's arguments.
  std::string path = "/signup.php";
  Json body = {{"email", email}, {"name", name}, {"renew", renew}};
  const Reply reply = co_await post(std::move(path), std::move(body));
  // Tested first because an unreached service leaves body empty, which would read as "Something
  // went wrong". The technical reason goes to the log only.
  if (!reply.reached) {
    logInfo("Code anfordern fehlgeschlagen: " + logExcerpt(reply.failure));
    co_return CodeRequestResult{.error = std::string(kNoConnection), .sent = false};
  }
  if (accepted(reply.status, reply.body)) co_return CodeRequestResult{.error = std::nullopt, .sent = true};
  co_return CodeRequestResult{.error = codeErrorMessage(reply.body), .sent = false};
}

// Follows the same steps as requestEmailCode, but here an empty optional means success.
QCoro::Task<std::optional<std::string>> EmailCodeClient::checkEmailCode(std::string code, std::string email) {
  std::string path = "/verify.php";
  Json body = {{"email", email}, {"code", code}};
  const Reply reply = co_await post(std::move(path), std::move(body));
  if (!reply.reached) {
    logInfo("Code pruefen fehlgeschlagen: " + logExcerpt(reply.failure));
    co_return std::string(kNoConnection);
  }
  if (accepted(reply.status, reply.body)) co_return std::nullopt;
  co_return codeErrorMessage(reply.body);
}

}  // namespace velmora

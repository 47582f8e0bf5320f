/*
 * Turns the server's JSON answer to a login or a registration into an AuthTokenResult. Both
 * coroutines build a JSON body, await the client and hand the answer to authTokenResultFrom, so
 * they share one check and one failure text. Their strings are taken by value and live in the
 * coroutine frame across the wait, while the client is a reference and must outlive the task.
 */
#include "app/account/auth/controller/auth_token_result.h"

#include <stdexcept>
#include <utility>

namespace velmora {

std::string AuthTokenResult::userText(const char* key) const {
  const auto value = user.find(key);
  return value != user.end() && value->is_string() ? value->get<std::string>() : std::string();
}

AuthTokenResult authTokenResultFrom(const JsonObject& answer) {
  const auto token = answer.find("token");
  const auto user = answer.find("user");
  // The end checks come first, because an end iterator must not be dereferenced.
  if (token == answer.end() || !token->is_string() || user == answer.end() || !user->is_object()) {
    throw std::runtime_error("The server's answer holds no session token or no account.");
  }
  return AuthTokenResult{.token = token->get<std::string>(), .user = *user};
}

QCoro::Task<AuthTokenResult> postLogin(SyncServerClient& client, std::string email, std::string password) {
  // Named before the co_await: GCC 12 mishandles temporaries in a co_await's arguments.
  std::string path = "/auth/login";
  JsonObject body = {{"email", email}, {"password", password}};
  const JsonObject answer = co_await client.postJson(std::move(path), std::move(body));
  co_return authTokenResultFrom(answer);
}

QCoro::Task<AuthTokenResult> postRegister(SyncServerClient& client, std::string name, std::string email,
                                          std::string password, std::string termsVersion) {
  std::string path = "/auth/register";
  JsonObject body = {{"name", name}, {"email", email}, {"password", password}, {"termsVersion", termsVersion}};
  const JsonObject answer = co_await client.postJson(std::move(path), std::move(body));
  co_return authTokenResultFrom(answer);
}

}  // namespace velmora

#pragma once

#include <QCoroTask>
#include <functional>
#include <string>

#include "app/model/service/sync_server_client.h"

namespace velmora {

// The sync server's answer to a login or registration.
struct AuthTokenResult {
  std::string token{};
  // "name" and "email" describe the account as the server knows it.
  JsonObject user = JsonObject::object();

  // The user's text field, empty when missing or not text.
  std::string userText(const char* key) const;
};

// Reads a login or registration answer. One without a token text or a user object is refused
// with a plain error before anything acts on it.
AuthTokenResult authTokenResultFrom(const JsonObject& answer);

// POST /auth/login and /auth/register on the client, without a token. Failures raise
// SyncServerError as every sync server request does.
QCoro::Task<AuthTokenResult> postLogin(SyncServerClient& client, std::string email, std::string password);
QCoro::Task<AuthTokenResult> postRegister(SyncServerClient& client, std::string name, std::string email,
                                          std::string password, std::string termsVersion);

// One of the two calls with its arguments bound, for connectToServer.
using ServerCall = std::function<QCoro::Task<AuthTokenResult>(SyncServerClient&)>;

}  // namespace velmora

#pragma once

#include <QCoroTask>
#include <optional>
#include <string>

#include "app/model/service/sync_server_limits.h"

namespace velmora {

class SyncServerClient;

// POST /auth/password with {"password", "newPassword"} and the client's token, within the client's
// request limit. A refusal, a time-out or a network failure raises SyncServerError.
QCoro::Task<> postPasswordChange(SyncServerClient& client, std::string currentPassword, std::string newPassword);

// Carries a password change to the sync server at `serverAddress` before this computer takes it,
// so that the old password opens the account nowhere. The server is asked with the current
// password: when it does not hold the account under that password, the change is this
// computer's alone and none is given. Else none once the server took the new password, or the
// text for the dialog saying why nothing was changed.
QCoro::Task<std::optional<std::string>> changeServerPassword(std::string serverAddress, SyncServerLimits limits,
                                                             std::string email, std::string currentPassword,
                                                             std::string newPassword);

}  // namespace velmora

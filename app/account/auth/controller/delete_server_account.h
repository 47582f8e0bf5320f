#pragma once

#include <QCoroTask>
#include <string>

namespace velmora {

class SyncServerClient;

// DELETE /auth/me with {"password"} and the client's token, within the client's request limit.
// A refusal, a time-out or a network failure raises SyncServerError.
QCoro::Task<> deleteServerAccount(SyncServerClient& client, std::string password);

}  // namespace velmora

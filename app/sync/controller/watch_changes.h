#pragma once

#include <QCoroTask>
#include <cstdint>
#include <string>

#include "app/sync/engine/change_batch.h"

namespace velmora {

class SyncServerClient;

// The long-poll request of a watch loop: the server answers once something is newer than
// `since`, or with an empty batch; within the client's watch limit, else "Server not reachable.".
QCoro::Task<ChangeBatch> watchChanges(SyncServerClient& client, std::string remoteId, std::int64_t since);

// What the window says of a space that passed the engine's record cap.
std::string spaceCapMessage(const std::string& spaceName);

}  // namespace velmora

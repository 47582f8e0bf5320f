#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/state_container.h"

namespace velmora {

class SyncController;

// The profile pictures of server accounts, kept in the cache "avatare" beside the data folder
// (inside it when VELMORA_DATA_DIR chose it), each file named by its avatar hash.
QString avatarCacheFolder();

// Exactly 64 characters of 0-9 and a-f: only such a value names a picture file. Avatar values
// come from other members, so nothing else may become a file name or a request.
bool isServerAvatarHash(std::string_view value);

// The cached picture of the hash, else (with a server session) the one the server holds for
// the user, written to the cache. None for a value that is no server avatar hash, without a
// session and uncached, for a 404 and for any failure; never raises.
QCoro::Task<std::optional<QString>> avatarFor(SyncController& sync, std::string userId, std::string hash);

// The avatar view's loading step: avatarFor with the profile open now, then `done` once with
// the file or none.
void loadAvatarImage(StateContainer& container, const QString& userId, const QString& hash,
                     std::function<void(std::optional<QString>)> done);

}  // namespace velmora

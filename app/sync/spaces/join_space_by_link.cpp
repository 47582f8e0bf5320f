// Joining a server team space through an invite link, an operation of SyncController.
#include <QPointer>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "app/data/providers/core_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/sync/engine/sync_engine.h"
#include "app/sync/spaces/create_space.h"
#include "app/sync/spaces/server_space.h"
#include "app/sync/sync_controller.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"

namespace velmora {

namespace {

// The colour of a newly joined space, made whole; 0 when absent or when it does not fit an
// integer (1e300, NaN), where the cast would be undefined.
std::int64_t colorIndexOf(const JsonObject& server) {
  const auto color = server.find("colorIndex");
  if (color == server.end() || !color->is_number()) return 0;
  if (color->is_number_unsigned()) {
    const auto index = color->get<std::uint64_t>();
    // An unsigned number above INT64_MAX has no signed counterpart and counts as unusable.
    return index <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(index) : 0;
  }
  if (color->is_number_integer()) return color->get<std::int64_t>();
  // Drops the fraction, so 3.9 gives 3 and -2.5 gives -2. The bound 9.2e18 lies just below 2^63
  // (about 9.223e18), which keeps the cast defined.
  const double value = std::trunc(color->get<double>());
  return std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<std::int64_t>(value) : 0;
}

}  // namespace

namespace {

// Gives a copy of the first match. A space that has no remote id yet cannot match, since an empty
// optional never equals a string.
std::optional<Space> spaceWithRemoteId(const std::vector<Space>& spaces, const std::string& remoteId) {
  for (const Space& space : spaces) {
    if (!space.isPersonal() && space.remoteId() == remoteId) return space;
  }
  return std::nullopt;
}

// Lenient on purpose of the optional fields: a missing key, a null or a number all read as none,
// where at() and get() would raise.
std::optional<std::string> optionalText(const JsonObject& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

QCoro::Task<std::optional<std::string>> SyncController::joinSpaceByLink(std::string link) {
  std::optional<std::string> failure;
  if (!state().token) {
    failure = std::string("Not connected to the server. Sign out and sign in again while the server is running.");
    co_return failure;
  }
  const std::string code = inviteCodeOfLink(link);
  if (code.empty()) {
    failure = std::string("That link looks empty.");
    co_return failure;
  }
  // The controller can be destroyed while the coroutine is suspended. After each await self is
  // tested first, because reading disposed_ already needs a living object.
  const QPointer<SyncController> self(this);
  const std::unique_ptr<SyncServerClient> client = newServerClient();
  try {
    JsonObject body{{"code", code}};
    QCoro::Task<JsonObject> sent = client->postJson("/spaces/join", std::move(body));
    const JsonObject answer = co_await std::move(sent);
    // Nothing has been stored yet at this point, and failure is still empty, so the caller is
    // shown no error.
    if (!self || disposed_) co_return failure;
    // at() raises for an answer without a space or an id: that is no join to store.
    const JsonObject& server = answer.at("space");
    const std::string remoteId = server.at("id").get<std::string>();
    std::optional<Space> space = spaceWithRemoteId(container_.read(spacesProvider), remoteId);
    if (!space) {
      const std::string name = optionalText(server, "name").value_or(std::string("Team"));
      // The new space has only a local id; the remote id is added by the copy below.
      space = createSpace(container_, name, colorIndexOf(server));
    }
    // Name and colour are not among the replaced fields, so a space that was already known keeps
    // its local ones.
    const Space joined = space->copyWith(
        {.members = membersOfServerSpace(server), .remoteId = remoteId, .inviteCode = optionalText(server, "inviteCode")});
    container_.read(spaceRepositoryProvider).saveSpace(joined);
    // The reload inside createSpace saw the space without its remote id. This one brings the saved
    // fields into the list, where a later join looks for them.
    container_.notifier(spacesProvider).reloadSpaces();
    co_await engine().initialPull(*client, joined.id(), remoteId);
    if (!self || disposed_) co_return failure;
    reloadFeatureLists();
    // Selected last, once the pull is done and the lists are read again. If the pull raises, the
    // space stays stored but is not made current.
    container_.notifier(currentSpaceIdProvider).selectSpace(joined.id());
  } catch (const SyncServerError& error) {
    // handleServerError changes the session, so it needs a living controller; otherwise only the
    // text is passed on. Other exception types are not caught here and reach the awaiting caller.
    if (self && !disposed_) failure = handleServerError(error);
    else failure = error.message();
  }
  co_return failure;
}

}  // namespace velmora

// The team-space list of SyncController: members brought up to date from the server, and
// spaces the user was removed from deleted with their data.
#include <QPointer>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/data/providers/core_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/space_member.h"
#include "app/data/repositories/space_repository.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/sync/spaces/server_space.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"

namespace velmora {
namespace {

// Names, e-mails and avatars alone do not count: only who is in which role, in which order.
bool sameMembership(const std::vector<SpaceMember>& stored, const std::vector<SpaceMember>& server) {
  if (stored.size() != server.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i].id() != server[i].id() || stored[i].role() != server[i].role()) return false;
  }
  return true;
}

}  // namespace

QCoro::Task<> SyncController::refreshSpaces() {
  const QPointer<SyncController> self(this);
  const std::unique_ptr<SyncServerClient> client = newServerClient();
  // Only a space that had its remote id when the list was asked for can be missing from it: one
  // joined while the request was out is not in the older list.
  std::set<std::pair<std::string, std::string>> askedFor;
  for (const Space& space : container_.read(spacesProvider)) {
    if (!space.isPersonal() && space.remoteId()) askedFor.emplace(space.id(), *space.remoteId());
  }
  JsonObject answer;
  try {
    answer = co_await client->getJson("/spaces");
  } catch (const SyncServerError&) {
    co_return;  // the pass goes on to its exchanges with the list it has
  }
  if (!self || disposed_) co_return;
  const auto list = answer.find("spaces");
  // Taking a missing list for an empty one would delete every team space.
  if (list == answer.end() || !list->is_array()) throw std::runtime_error("The server sent no list of spaces.");
  std::map<std::string, const JsonObject*> serverSpaces;
  for (const JsonObject& space : *list) serverSpaces[space.at("id").get<std::string>()] = &space;

  const SpaceRepository& repository = container_.read(spaceRepositoryProvider);
  bool stored = false;
  // A copy: a removal below reloads the list.
  const std::vector<Space> spaces = container_.read(spacesProvider);
  for (const Space& space : spaces) {
    if (space.isPersonal() || !space.remoteId()) continue;
    const auto found = serverSpaces.find(*space.remoteId());
    if (found == serverSpaces.end()) {
      if (askedFor.count({space.id(), *space.remoteId()})) handleRemovedFromSpace(*space.remoteId());
      continue;
    }
    std::vector<SpaceMember> members;
    try {
      members = membersOfServerSpace(*found->second);
    } catch (const std::exception& error) {
      // The space keeps the members it has; the other spaces of the list still count.
      logError("Konnte Mitglieder von " + logExcerpt(space.name()) + " nicht übernehmen", logExcerpt(error.what()));
      continue;
    }
    if (sameMembership(space.members(), members)) continue;
    repository.saveSpace(space.copyWith({.members = std::move(members)}));
    stored = true;
  }
  if (stored) container_.notifier(spacesProvider).reloadSpaces();
}

void SyncController::handleRemovedFromSpace(const std::string& remoteId) {
  std::optional<Space> removed;
  for (const Space& space : container_.read(spacesProvider)) {
    if (!space.isPersonal() && space.remoteId() == remoteId) removed = space;
  }
  if (!removed) return;
  logInfo("Aus Space entfernt: " + logExcerpt(removed->name()));
  container_.notifier(removedFromSpaceProvider).set(removed->name());
  const bool wasCurrent = container_.read(currentSpaceIdProvider) == removed->id();
  container_.read(spaceRepositoryProvider).deleteSpaceWithData(removed->id());
  container_.notifier(spacesProvider).reloadSpaces();
  if (wasCurrent) container_.notifier(currentSpaceIdProvider).selectSpace(std::string(kPersonalSpaceId));
  reloadFeatureLists();
  sendWatchedSpaces();
}

}  // namespace velmora

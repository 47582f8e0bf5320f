// The watch loops of SyncController: one long-poll request per team space that applies what
// other members changed, and the pull that a live "changed" notice starts.
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <chrono>
#include <exception>
#include <map>
#include <string>
#include <typeinfo>

#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/date_time.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/platform/stack_trace.h"
#include "app/sync/controller/watch_changes.h"
#include "app/sync/engine/sync_engine.h"
#include "app/sync/remote_path.h"
#include "app/sync/sync_controller.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"

namespace velmora {
namespace {

// Gives the id itself when no entry matches, as when the space left the list while a request was
// waiting, so the cap message still has something to name.
std::string watchedSpaceName(const std::vector<Space>& spaces, const std::string& spaceId) {
  for (const Space& space : spaces) {
    if (space.id() == spaceId) return space.name();
  }
  return spaceId;
}

}  // namespace

// The id comes by value because the coroutine outlives the call expression, while the client is
// only borrowed: the caller must keep it alive until the task is done.
QCoro::Task<ChangeBatch> watchChanges(SyncServerClient& client, std::string remoteId, std::int64_t since) {
  SyncServerClient::Query query{{"since", std::to_string(since)}};
  JsonObject answer =
      co_await client.getJson(spacePath(remoteId, "/watch"), std::move(query), client.limits().watch);
  co_return parseChangeBatch(std::move(answer));
}

// May be called again at any time, since a space whose loop is still running is skipped. Personal
// spaces and those without a remote id have nothing to watch.
void SyncController::startWatchLoops() {
  if (disposed_ || !state().token) return;
  const std::vector<Space> spaces = container_.read(spacesProvider);
  for (const Space& space : spaces) {
    if (space.isPersonal() || !space.remoteId() || watchLoops_.contains(space.id())) continue;
    // Marked before the call because a QCoro task runs at once up to its first suspension. A loop
    // that ended that early would erase its mark first, and setting it afterwards would block the
    // space for good.
    watchLoops_[space.id()] = true;
    static_cast<void>(watchSpace(space.id(), *space.remoteId()));
  }
}

QCoro::Task<> SyncController::watchSpace(std::string spaceId, std::string remoteId) {
  // The controller may be destroyed during an await, so after each one `self` is tested first and
  // members such as disposed_ are read only behind it.
  const QPointer<SyncController> self(this);
  // When each kind of failure was last written to the log: a server that keeps failing the same
  // way would otherwise fill the log at every turn.
  std::map<std::string, QElapsedTimer> failuresLogged;
  while (self && !disposed_ && state().token) {
    // Left, removed or joined again under another remote id: this loop is no longer wanted.
    if (!hasTeamSpace(spaceId, remoteId)) break;
    QElapsedTimer turn;
    turn.start();
    // C++ forbids co_await inside a catch handler, so the handlers only raise this flag and the
    // pause happens after them.
    bool failed = false;
    try {
      // Held in the coroutine frame so it outlives the request, which has only a reference to it.
      const std::unique_ptr<SyncServerClient> client = newServerClient();
      ChangeBatch batch = co_await watchChanges(*client, remoteId, engine().readSyncVersion(spaceId));
      if (!self || disposed_) break;
      const int applied = co_await engine().applyAndRecord(spaceId, std::move(batch), remoteId);
      if (!self || disposed_) break;
      if (applied > 0) {
        logInfo(std::to_string(applied) + " Änderungen von anderen übernommen");
        reloadFeatureLists();
      }
      const SyncState& now = state();
      // An answer with no changes gets here too, so each successful turn updates lastSyncAt. Past
      // the cap, copyWith keeps the remaining fields; otherwise the state is built anew without
      // lastError, which drops an earlier error.
      if (engine().passedRecordCap(spaceId)) {
        setState(now.copyWith({.phase = SyncPhase::error,
                               .lastError = spaceCapMessage(watchedSpaceName(container_.read(spacesProvider), spaceId)),
                               .lastSyncAt = DateTime::now()}));
      } else {
        setState(SyncState{.phase = SyncPhase::idle,
                           .serverUrl = now.serverUrl,
                           .accountName = now.accountName,
                           .accountEmail = now.accountEmail,
                           .token = now.token,
                           .lastSyncAt = DateTime::now()});
      }
    } catch (const SyncServerError& error) {
      if (!self || disposed_) break;
      handleServerError(error);
      failed = true;
    } catch (const std::exception& error) {
      if (!self || disposed_) break;
      // Keyed by the exception's dynamic type, so two different messages of one type share a timer
      // and the second stays out of the log until the gap has passed. A new entry is not valid yet
      // and is logged at once.
      QElapsedTimer& logged = failuresLogged[typeid(error).name()];
      if (!logged.isValid() || logged.hasExpired(intervals_.watchFailureLogGap.count())) {
        logError("Lauschen fehlgeschlagen", logExcerpt(error.what()));
        logged.start();
      }
      failed = true;
    }
    if (!self || disposed_) break;
    if (failed) {
      // A failure waits the full retry time. A success waits only for what is left of the gap
      // since the turn began: with a gap of 1000 ms, a turn of 300 ms sleeps 700 ms and one of 20
      // s goes straight on.
      co_await QCoro::sleepFor(intervals_.watchRetry);
    } else if (const qint64 left = intervals_.watchGap.count() - turn.elapsed(); left > 0) {
      co_await QCoro::sleepFor(std::chrono::milliseconds(left));
    }
  }
  // The exits above use break to get here, because a mark left behind would keep startWatchLoops
  // from ever watching this space again.
  if (self) watchLoops_.erase(spaceId);
}

QCoro::Task<> SyncController::onServerChanged(std::string remoteId) {
  if (disposed_ || !state().token) co_return;
  // Held as a copy, since the list it came from may be replaced while refreshSpaces is awaited. A
  // notice for a remote id not in the list is dropped.
  std::optional<Space> space;
  for (const Space& candidate : container_.read(spacesProvider)) {
    if (candidate.remoteId() == remoteId) space = candidate;
  }
  if (!space) co_return;
  const QPointer<SyncController> self(this);
  co_await refreshSpaces();
  if (!self || disposed_) co_return;
  try {
    const std::unique_ptr<SyncServerClient> client = newServerClient();
    ChangeBatch batch = co_await SyncEngine::pullChanges(*client, remoteId, engine().readSyncVersion(space->id()));
    if (!self || disposed_) co_return;
    const int applied = co_await engine().applyAndRecord(space->id(), std::move(batch), remoteId);
    if (!self || disposed_) co_return;
    if (applied > 0) {
      logInfo(std::to_string(applied) + " Änderungen von anderen übernommen");
      reloadFeatureLists();
    }
    setState(state().copyWith({.phase = SyncPhase::idle, .lastSyncAt = DateTime::now(), .clearError = true}));
  } catch (const SyncServerError& error) {
    if (self && !disposed_) handleServerError(error);
  } catch (const std::exception& error) {
    if (self && !disposed_) logError("Holen nach Meldung fehlgeschlagen", logExcerpt(error.what()), currentStackTrace());
  }
}

}  // namespace velmora

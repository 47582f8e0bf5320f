// The sync passes of SyncController: the periodic and debounced passes over every team space,
// the reaction to server errors and the reload of the list holders.
#include <QPointer>
#include <QTimer>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/date_time.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/platform/stack_trace.h"
#include "app/sync/controller/watch_changes.h"
#include "app/sync/engine/sync_engine_provider.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"
#include "app/model/weekplan/categories/categories_provider.h"
#include "app/model/weekplan/events/events_provider.h"

namespace velmora {
namespace {

// The spaces that sync: not personal, with a remote id.
std::vector<Space> syncedTeamSpacesOf(const std::vector<Space>& spaces) {
  // The result holds copies, so a pass can keep iterating over it across its waits while the
  // provider's list is reloaded.
  std::vector<Space> team;
  for (const Space& space : spaces) {
    if (!space.isPersonal() && space.remoteId()) team.push_back(space);
  }
  return team;
}

}  // namespace

std::string spaceCapMessage(const std::string& spaceName) {
  return "The team space \u201C" + spaceName + "\u201D holds more than " + std::to_string(SyncEngine::kMaxSpaceRecords) +
         " records. Further records from the server were not taken.";
}

SyncEngine& SyncController::engine() const { return *container_.read(syncEngineProvider); }

// Both ids must match: a space that is gone, or now carries another remote id or none, gives
// false.
bool SyncController::hasTeamSpace(const std::string& spaceId, const std::string& remoteId) const {
  for (const Space& space : container_.read(spacesProvider)) {
    if (space.id() == spaceId && !space.isPersonal() && space.remoteId() == remoteId) return true;
  }
  return false;
}

void SyncController::startSync() {
  // A session taken before any profile opened (a sign-up) syncs once that profile's controller
  // loads it; without boxes there is nothing to sync or listen to.
  if (!uiStateBoxIfOpen()) return;
  // The timer has no parent; periodicTimer_ owns it, and resetting that pointer ends the periodic
  // passes.
  periodicTimer_ = std::make_unique<QTimer>();
  periodicTimer_->setInterval(intervals_.periodic);
  QObject::connect(periodicTimer_.get(), &QTimer::timeout, this, [this] { static_cast<void>(syncNow()); });
  periodicTimer_->start();
  // A pass changes other holders, which the computation that builds this controller must not.
  QTimer::singleShot(0, this, [this] {
    // Checked again because the session or the boxes may have gone between the call and this turn
    // of the event loop.
    if (disposed_ || !state().token || !uiStateBoxIfOpen()) return;
    // If listening or connecting fails, the first pass is skipped, but the periodic timer is
    // already running and still starts passes.
    try {
      listenForLocalChanges();
      connectLive();
    } catch (const std::exception& error) {
      logError("Abgleich fehlgeschlagen", logExcerpt(error.what()), currentStackTrace());
      return;
    }
    static_cast<void>(firstPass());
  });
}

QCoro::Task<> SyncController::firstPass() {
  const QPointer<SyncController> self(this);
  // Set before the pass, since syncNow() looks at the flag when it finishes.
  categorySweepDue_ = true;
  co_await syncNow();
  // The controller may have been deleted during the wait, so self is tested before any member is
  // touched.
  if (!self || disposed_) co_return;
  startWatchLoops();
}

void SyncController::listenForLocalChanges() {
  // Dropping the old subscriptions first keeps a second call from scheduling a push twice per
  // change.
  localChangeSubscriptions_.clear();
  const auto push = [this](const auto&) { schedulePush(); };
  localChangeSubscriptions_.push_back(container_.listen(boardsProvider, push));
  localChangeSubscriptions_.push_back(container_.listen(tasksProvider, push));
  localChangeSubscriptions_.push_back(container_.listen(brainstormsProvider, push));
  localChangeSubscriptions_.push_back(container_.listen(foldersProvider, push));
  localChangeSubscriptions_.push_back(container_.listen(eventsProvider, push));
  localChangeSubscriptions_.push_back(container_.listen(nodesProvider, push));
  localChangeSubscriptions_.push_back(container_.listen(labelsProvider, push));
  localChangeSubscriptions_.push_back(container_.listen(categoriesProvider, push));
  // A change of space alters what the presence message may contain but no records, so it sends
  // presence without scheduling a pass.
  localChangeSubscriptions_.push_back(
      container_.listen(currentSpaceIdProvider, [this](const std::string&) { sendPresence(); }));
}

// Each call restarts the timer, so a burst becomes one pass: with a debounce of 1000 ms, changes
// at 0, 300 and 600 ms lead to a single pass at 1600 ms.
void SyncController::schedulePush() {
  if (disposed_ || !state().token) return;
  if (!debounceTimer_) {
    debounceTimer_ = std::make_unique<QTimer>();
    debounceTimer_->setSingleShot(true);
    QObject::connect(debounceTimer_.get(), &QTimer::timeout, this, [this] { static_cast<void>(syncNow()); });
  }
  debounceTimer_->start(intervals_.debounce);
}

QCoro::Task<> SyncController::syncNow() {
  // The syncing phase doubles as the lock against overlapping passes. Nothing waits between this
  // test and setting the phase below, so two calls cannot both get through. A call turned away is
  // not queued; its changes are left to a later pass.
  if (disposed_ || !state().token || state().phase == SyncPhase::syncing) co_return;
  const std::vector<Space> team = syncedTeamSpacesOf(container_.read(spacesProvider));
  // Without team spaces no server records are awaited, so a due sweep can run right away.
  if (team.empty()) {
    sweepUnknownCategoriesIfDue();
    co_return;
  }
  const QPointer<SyncController> self(this);
  setState(state().copyWith({.phase = SyncPhase::syncing, .clearError = true}));
  try {
    // Runs before the exchanges so that spaces the user was removed from are gone by then. A
    // failed request is swallowed there and the pass goes on; an answer without a list throws and
    // ends the pass in the general handler below.
    co_await refreshSpaces();
    if (!self || disposed_) co_return;
    int applied = 0;
    std::optional<std::string> full;  // a space that passed the record cap
    for (const Space& space : team) {
      // The refresh may have removed it; its remote id then reaches the server no more.
      if (!hasTeamSpace(space.id(), *space.remoteId())) continue;
      // The client is passed by reference into the exchange and has to live until that wait is
      // over.
      const std::unique_ptr<SyncServerClient> client = newServerClient();
      applied += co_await engine().syncSpace(*client, space.id(), *space.remoteId());
      if (!self || disposed_) co_return;
      // A full space does not stop the others; if several are over the cap, the last one is named
      // in the error.
      if (engine().passedRecordCap(space.id())) full = space.name();
    }
    // The reload can trigger the local-change listeners and so one more pass. When that pass
    // applies nothing, it skips this reload and the chain ends.
    if (applied > 0) {
      logInfo(std::to_string(applied) + " Einträge vom Server übernommen");
      reloadFeatureLists();
    }
    // Passing the cap is reported as an error, yet lastSyncAt is still updated because the
    // exchanges themselves completed.
    if (full) {
      setState(state().copyWith(
          {.phase = SyncPhase::error, .lastError = spaceCapMessage(*full), .lastSyncAt = DateTime::now()}));
    } else {
      setState(state().copyWith({.phase = SyncPhase::idle, .lastSyncAt = DateTime::now()}));
    }
    // The refresh may have changed the set of team spaces, so the live connection gets the current
    // list.
    sendWatchedSpaces();
    if (!hasOpenLiveSocket()) startWatchLoops();
  } catch (const SyncServerError& error) {
    if (self && !disposed_) handleServerError(error);
  } catch (const std::exception& error) {
    if (self && !disposed_) {
      logError("Abgleich fehlgeschlagen", logExcerpt(error.what()), currentStackTrace());
      setState(state().copyWith({.phase = SyncPhase::error, .lastError = std::string(error.what())}));
    }
  }
  // The handlers above also lead here, possibly after the controller was deleted, so the test is
  // repeated before state() is read.
  if (!self || disposed_) co_return;
  // A phase left at syncing would make the check at the top turn away later passes.
  if (state().phase == SyncPhase::syncing) setState(state().copyWith({.phase = SyncPhase::idle}));
  // After an error the sweep stays due and waits for a later pass.
  if (state().phase != SyncPhase::error) sweepUnknownCategoriesIfDue();
}

// An ordinary failure only sets the error state: the session and the timers stay, so the next pass
// tries again. A rejected session is taken down. Either way the caller gets the message.
std::string SyncController::handleServerError(const SyncServerError& error) {
  if (!error.sessionRejected()) {
    setState(state().copyWith({.phase = SyncPhase::error, .lastError = error.message()}));
    return error.message();
  }
  logInfo("Sitzung vom Server abgelehnt - Verbindung getrennt");
  // The timer and the live connection stop before the keys and the account go. The ended-session
  // notice comes last, so its listeners already find the phase off.
  periodicTimer_.reset();
  closeLiveConnection();
  deleteSessionKeys();
  setState(state().copyWith({.phase = SyncPhase::off, .clearAccount = true}));
  container_.notifier(sessionEndedProvider).set(true);
  return error.message();
}

// Makes the holders read their data again after it changed in storage, be it by a pass or by the
// deletion of a space. These are the same eight providers that listenForLocalChanges() watches.
void SyncController::reloadFeatureLists() {
  container_.notifier(boardsProvider).reloadBoards();
  container_.notifier(tasksProvider).refreshTasks();
  container_.notifier(brainstormsProvider).reloadBrainstorms();
  container_.notifier(foldersProvider).reloadFolders();
  container_.notifier(eventsProvider).refreshEvents();
  container_.notifier(nodesProvider).refreshNodes();
  container_.notifier(labelsProvider).reloadLabels();
  container_.notifier(categoriesProvider).reloadCategories();
}

void SyncController::sweepUnknownCategoriesIfDue() {
  if (!categorySweepDue_) return;
  // Cleared before the call, so the sweep runs once per firstPass() even if its changes to the
  // categories schedule another pass.
  categorySweepDue_ = false;
  container_.notifier(categoriesProvider).clearUnknownCategoriesAfterSync();
}

}  // namespace velmora

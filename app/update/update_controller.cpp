/*
 * Takes one run's update from the version check to a started install script. The constructor
 * starts a coroutine that fetches the version answer, sets the gate, downloads the package and
 * ends in ready or failed; the user's choice then installs, schedules or dismisses it. The phase
 * in the state decides which of these steps may act, and packageFile_ holds the downloaded package
 * that still has to be deleted. After each wait the coroutine must look at the shared disposed
 * flag before it touches the controller.
 */
#include "app/update/update_controller.h"

#include <QCoreApplication>
#include <QTimer>
#include <filesystem>
#include <utility>

#include "app/data/providers/core_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/data_folder.h"
#include "app/platform/log_file.h"
#include "app/platform/service_address.h"
#include "app/update/download/verify_package_file.h"
#include "app/update/gate/deadline_record_file.h"
#include "app/update/gate/evaluate_version_gate.h"
#include "app/update/gate/merge_deadline_record.h"
#include "app/update/install/detached_process.h"
#include "app/update/install/install_plan.h"

#ifndef VELMORA_UPDATE_PUBLIC_KEY
#error "VELMORA_UPDATE_PUBLIC_KEY is the packages' verification key; the build sets it."
#endif

namespace velmora {

namespace {

// Marks the check ended however it returns, unless the controller went meanwhile.
class CheckEnd {
 public:
  CheckEnd(std::shared_ptr<bool> disposed, bool& ended) : disposed_(std::move(disposed)), ended_(ended) {}
  CheckEnd(const CheckEnd&) = delete;
  CheckEnd& operator=(const CheckEnd&) = delete;
  ~CheckEnd() {
    // The flag is read first because ended_ refers to a member of the controller, which is gone
    // once the flag was set by its destructor.
    if (!*disposed_) ended_ = true;
  }

 private:
  std::shared_ptr<bool> disposed_;
  bool& ended_;
};

}  // namespace

UpdateSettings builtInUpdateSettings() {
  UpdateSettings settings;
  settings.serviceBaseAddress = serviceBaseAddress();
  settings.publicKey = VELMORA_UPDATE_PUBLIC_KEY;
  settings.dataFolder = resolveDataFolder();
  settings.platform = currentInstallPlatform();
  return settings;
}

UpdateController::UpdateController(UpdateSettings settings)
    : settings_(std::move(settings)),
      checkClient_(settings_.serviceBaseAddress, settings_.ownVersion, settings_.answerTimeLimit,
                   settings_.trustedCertificates),
      downloader_(settings_.platform.temporaryFolder.value_or(""), settings_.publicKey,
                  settings_.packageHeadTimeLimit, settings_.trustedCertificates),
      exitContext_(std::make_unique<QObject>()) {
  // The controller is not a QObject itself, so exitContext_ stands in as the receiver: when it is
  // destroyed the connection ends, and the lambda cannot run on a dead controller.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    QObject::connect(application, &QCoreApplication::aboutToQuit, exitContext_.get(),
                     [this] { removeUnusedPackage(); });
  }
  // Started last, when all members are initialised, since the coroutine runs at once up to its
  // first wait. Dropping the task does not cancel it.
  static_cast<void>(runUpdateCheck());
}

UpdateController::~UpdateController() { dispose(); }

void UpdateController::dispose() { *disposed_ = true; }

void UpdateController::setPhase(UpdatePhase phase) {
  if (*disposed_) return;
  setState({std::move(phase), state().gate});
}

void UpdateController::failUpdate(const UpdateOffer& offer, const std::string& reason) {
  logInfo("Update nicht selbst einbaubar: " + reason);
  setPhase(UpdatePhase::failed(offer));
}

QCoro::Task<> UpdateController::runUpdateCheck() {
  // A copy of the pointer, not of the member's value: it keeps the flag readable after the
  // controller is destroyed during a wait.
  const std::shared_ptr<bool> disposed = disposed_;
  const CheckEnd end(disposed, checkEnded_);
  // Done before the download, so that this run's own package is not yet in the folder being
  // cleaned.
  if (settings_.platform.temporaryFolder) cleanUpdateLeftovers(*settings_.platform.temporaryFolder);

  const std::optional<VersionCheckResult> result = co_await fetchVersionInfo(checkClient_);
  // Without an answer the stored deadline, the gate and the phase stay as they were.
  if (*disposed || !result) co_return;

  // Read once, so that the merged record and the gate judge the same day even when midnight passes
  // in between.
  const QDate today = settings_.today();
  const std::optional<DeadlineRecord> record =
      mergeDeadlineRecord(result->latest, readDeadlineRecord(settings_.dataFolder), result->minimum, today);
  writeDeadlineRecord(settings_.dataFolder, record);
  const VersionGate gate = evaluateVersionGate(result->latest, record, result->ownVersion, result->minimum, today);
  setState({state().phase, gate});

  if (gate.isBlocked() || !result->offer) co_return;
  const UpdateOffer& offer = *result->offer;
  // With no profile open there is no dismissed version, the comparison is false and the offer goes
  // ahead; profileOpened makes up for it later. A warning gate overrides the dismissal.
  if (!gate.isWarning() && dismissedUpdateVersion() == offer.version) co_return;
  if (!offer.package) {
    failUpdate(offer, "Server bietet fuer dieses System keine signierte Datei");
    co_return;
  }
  // Decided before the download, so that no package is fetched that could not be installed here.
  const InstallMethod method = detectInstallMethod(settings_.platform);
  if (method.kind == Einbauart::nichtMoeglich) {
    failUpdate(offer, method.message.value_or("Einbau nicht moeglich"));
    co_return;
  }

  setPhase(UpdatePhase::downloading(offer));
  const std::optional<PackageFile> file = co_await downloadUpdatePackage(downloader_, *offer.package);
  // Gone, or dismissed while the package came: the download must not bring the offer back.
  if (*disposed || state().phase.kind() != UpdatePhase::Kind::downloading) {
    if (file) deletePackageQuietly(*file);
    co_return;
  }
  if (!file) {
    failUpdate(offer, "Download oder Signaturpruefung fehlgeschlagen");
    co_return;
  }
  // Kept before the plan is made: if that fails, the package can still be deleted on dismissal or
  // at the program's end.
  packageFile_ = file;

  std::optional<InstallPlan> plan = prepareInstallPlan(file->path, method, settings_.platform);
  if (!plan) {
    failUpdate(offer, "Auspacken oder Pruefung des Bundles fehlgeschlagen");
    co_return;
  }
  setPhase(UpdatePhase::ready(offer, std::move(*plan)));
}

void UpdateController::installNow() {
  // A copy, because launchVerified holds references into it while failUpdate replaces the state's
  // phase.
  const UpdatePhase phase = state().phase;
  if (phase.kind() != UpdatePhase::Kind::ready || !phase.plan() || !phase.offer()) return;
  if (!launchVerified(phase, true)) return;
  if (settings_.requestExit) {
    settings_.requestExit();
  } else {
    // quit() closes the windows first, so the exit handling runs and a window may still refuse.
    QCoreApplication::quit();
  }
}

void UpdateController::installOnClose() {
  const UpdatePhase phase = state().phase;
  if (phase.kind() != UpdatePhase::Kind::ready || !phase.plan() || !phase.offer()) return;
  if (!launchVerified(phase, false)) return;
  // The scheduled phase carries no plan, so a second call returns early and does not start another
  // script.
  setPhase(UpdatePhase::scheduled());
}

bool UpdateController::launchVerified(const UpdatePhase& phase, bool immediate) {
  const InstallPlan& plan = *phase.plan();
  const UpdateOffer& offer = *phase.offer();
  // The script runs whatever lies at the plan's path when the program has ended: it must still
  // be the package that was verified after the download.
  const bool verified = offer.package && plan.arguments.size() >= 2 &&
                        verifyPackageFile(plan.arguments[1], *offer.package, settings_.publicKey);
  if (!verified) {
    logInfo("Update-Paket vor dem Einbau nicht mehr gueltig - verworfen");
    removePreparedFiles(plan);
    // Emptied in the same step as the deletion, so that removeUnusedPackage finds nothing left to
    // delete at the end.
    if (packageFile_) deletePackageQuietly(*std::exchange(packageFile_, std::nullopt));
    failUpdate(offer, "Paket vor dem Einbau nicht mehr gueltig");
    return false;
  }
  if (!launchInstallScript(plan, immediate, startProcess())) {
    failUpdate(offer, "Skript liess sich nicht starten");
    return false;
  }
  // From here the waiting script needs the package, and removeUnusedPackage must leave it in place
  // when the program ends.
  packageHandedToScript_ = true;
  return true;
}

void UpdateController::removeUnusedPackage() {
  if (packageHandedToScript_ || !packageFile_) return;
  const UpdatePhase phase = state().phase;
  if (phase.kind() == UpdatePhase::Kind::ready && phase.plan()) removePreparedFiles(*phase.plan());
  deletePackageQuietly(*std::exchange(packageFile_, std::nullopt));
}

ProcessStarter UpdateController::startProcess() const {
  return settings_.startProcess ? settings_.startProcess : ProcessStarter(startDetachedProcess);
}

void UpdateController::dismissUpdate() {
  const UpdatePhase before = state().phase;
  if (before.offer()) {
    // Without an open profile the version is not stored, and the dismissal holds for this run
    // only.
    if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
      uiState->putValue(store::Key(kUpdateDismissedKey), store::Value(before.offer()->version));
    }
  }
  dropOffer(before);
}

void UpdateController::followProfileOpens(StateContainer& container) {
  profileOpens_ = container.listen(storageGenerationProvider, [this](int) {
    // The generation rises inside the open; the profile's boxes are read once it is done.
    QTimer::singleShot(0, exitContext_.get(), [this] { profileOpened(); });
  });
}

void UpdateController::profileOpened() {
  if (*disposed_) return;
  const UpdatePhase phase = state().phase;
  // An offer still downloading can be dropped here too; runUpdateCheck then finds the phase idle
  // and deletes the package when it arrives.
  if (!phase.offer() || state().gate.isWarning() || dismissedUpdateVersion() != phase.offer()->version) return;
  dropOffer(phase);
}

void UpdateController::dropOffer(const UpdatePhase& before) {
  // Idle comes first, so the state no longer offers a plan whose files are about to go. The
  // caller's copy of the old phase still names the script.
  setPhase(UpdatePhase::idle());
  if (before.kind() == UpdatePhase::Kind::ready && before.plan()) removePreparedFiles(*before.plan());
  if (packageFile_) {
    const PackageFile file = *packageFile_;
    packageFile_.reset();
    deletePackageQuietly(file);
  }
}

std::optional<std::string> dismissedUpdateVersion() {
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return std::nullopt;
  return readText(*uiState, kUpdateDismissedKey);
}

void removePreparedFiles(const InstallPlan& plan) {
  std::error_code error;
  // With an error code the call does not throw, and a script that is already gone counts as no
  // error, so nothing is logged for it.
  std::filesystem::remove(plan.scriptPath, error);
  if (error) logInfo("Update-Reste nicht entfernbar: " + error.message());
}

}  // namespace velmora

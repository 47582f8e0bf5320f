#pragma once

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/notifier.h"
#include "app/core/state_container.h"
#include "app/update/check/version_check_client.h"
#include "app/update/download/update_downloader.h"
#include "app/update/install/install_launcher.h"
#include "app/update/install/install_method.h"
#include "app/update/update_phase.h"

namespace velmora {

// What one run's self-update works with. The program's own values come from
// builtInUpdateSettings; tests hand in a local service, a key pair of their own and the
// platform facts of the decision they check.
struct UpdateSettings {
  std::string serviceBaseAddress;
  std::string publicKey;  // Ed25519, standard Base64 of 32 bytes
  std::string dataFolder;
  InstallPlatform platform;
  std::chrono::milliseconds answerTimeLimit = VersionCheckClient::kAnswerTimeLimit;
  std::chrono::milliseconds packageHeadTimeLimit = UpdateDownloader::kHeadTimeLimit;
  QList<QSslCertificate> trustedCertificates;  // besides the system's; tests only
  VersionCheckClient::VersionGetter ownVersion = ownAppVersion;
  std::function<QDate()> today = &QDate::currentDate;
  // How the install script is started and how the program asks to end; tests see both.
  ProcessStarter startProcess;            // empty: startDetachedProcess
  std::function<void()> requestExit;      // empty: the application's cancelable quit
};

// The build's service address and verification key, the data folder and this process's facts.
UpdateSettings builtInUpdateSettings();

// The self-update of one run. Made, it removes leftovers of earlier runs and starts its one
// version check; the check sets the gate once and, when there is an installable offer, downloads
// and verifies the package and prepares the install script, ending in ready or failed. Nothing
// of it reaches the user as an error: failures are log lines and the phase failed.
class UpdateController : public Notifier<UpdateState> {
 public:
  explicit UpdateController(UpdateSettings settings);
  ~UpdateController() override;

  // From now on the controller changes no state; the running check stops at its next step.
  void dispose();
  // Whether the version check of this run has run to its end (for tests and diagnostics).
  bool checkEnded() const { return checkEnded_; }

  // Replaces the phase, keeps the gate; nothing after dispose.
  void setPhase(UpdatePhase phase);
  // Logs "Update nicht selbst einbaubar: <reason>" and sets failed with the offer.
  void failUpdate(const UpdateOffer& offer, const std::string& reason);
  // "Not now": back to idle, the offer's version stored as dismissed while a profile is open, and
  // the prepared script and the package deleted.
  void dismissUpdate();
  // The answer may come before any profile is open, when no dismissed version is known: each
  // profile open checks the offer again, and one whose version the profile dismissed goes as
  // "Not now" would take it, unless the deadline warns.
  void followProfileOpens(StateContainer& container);
  // In the phase ready only: starts the install script and asks the program to end, so that it
  // installs and starts the program again; or starts it to wait for the end of this run and
  // sets scheduled. The package is verified again first (size and signature); one that changed
  // since the download is deleted with the script and fails the update, as does a script that
  // cannot start.
  void installNow();
  void installOnClose();
  // The program ends: a package that no install script was handed is deleted with its folder and
  // the prepared script, so updates that are never installed do not pile up in the temporary
  // folder. Connected to the application's end when there is an application.
  void removeUnusedPackage();

  // The verified package of this run, until it is dismissed.
  const std::optional<PackageFile>& packageFile() const { return packageFile_; }

 private:
  QCoro::Task<> runUpdateCheck();
  ProcessStarter startProcess() const;
  // Verifies the package again and starts the script; false (the update failed) when either fails.
  bool launchVerified(const UpdatePhase& phase, bool immediate);
  // Back to idle from `before`, with its prepared script and package deleted.
  void dropOffer(const UpdatePhase& before);
  void profileOpened();

  UpdateSettings settings_;
  std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
  VersionCheckClient checkClient_;
  UpdateDownloader downloader_;
  std::optional<PackageFile> packageFile_;
  bool checkEnded_ = false;
  // An install script was started with the package: it deletes it after the install.
  bool packageHandedToScript_ = false;
  std::unique_ptr<QObject> exitContext_;
  Subscription profileOpens_;
};

// The version the user dismissed, from the open profile's ui_state; none while no profile is open
// or none was dismissed.
std::optional<std::string> dismissedUpdateVersion();

// Deletes the plan's install script; a failure logs "Update-Reste nicht entfernbar: <error>".
void removePreparedFiles(const InstallPlan& plan);

}  // namespace velmora

// The self-update of one run against a local HTTPS update service, with a key pair and a
// certificate the test makes, and a temporary folder of its own.
#include "app/update/update_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/platform/log_file.h"
#include "app/update/gate/deadline_record_file.h"
#include "app/update/gate/version_gate_provider.h"
#include "app/update/install/install_plan.h"
#include "app/update/update_controller_provider.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/update/support/local_update_service.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAre;
using testing::entriesOf;
using testing::FakeUpdateService;

// Runs the update controller against a local service: offer() sets the version answer, run()
// builds a controller, whose check starts by itself, and waits for its end. Tests then compare
// phase, gate, log, stored values and the files left in the temporary folder. Answers therefore
// have to be set before a controller is built. The folders and the service last for the whole
// test, so a later controller meets what an earlier one left. The fixed date makes the days to a
// deadline countable.
const QDate kControllerToday(2026, 6, 10);
constexpr const char* kControllerPackagePath = "/files/Velmora-1.3.0.exe";
// offer() takes size and signature from these bytes, so serving others at the package path spoils
// the download without changing the offer.
const QByteArray kInstaller("MZ installer of 1.3.0");

// Both bases are complete before the constructor body runs, so TMPDIR already points at the
// temporary folder and the service exists when the package answer is set.
class UpdateControllerTest : public testing::ProfileTest, protected testing::LocalUpdateService {
 protected:
  UpdateControllerTest() {
    openLogFile(dataFolder.path());
    service.answer(kControllerPackagePath, {200, kInstaller});
  }

  // Returns a new value each time, so a test can change a field for one run only. The platform
  // claims to be Windows wherever the test runs, and the own version 1.2.0 is below the offered
  // 1.3.0.
  UpdateSettings settings() const {
    UpdateSettings settings;
    settings.serviceBaseAddress = service.address();
    settings.publicKey = signer.publicKeyBase64();
    settings.dataFolder = dataFolder.path();
    settings.platform = {"windows", std::string("C:\\Velmora\\Velmora.exe"), temporaryFolder, 4711};
    settings.trustedCertificates = {certificate.certificate};
    settings.ownVersion = [] { return std::string("1.2.0"); };
    settings.today = [] { return kControllerToday; };
    return settings;
  }

  // The service offers 1.3.0 with its signed package, and the minimum when one is given.
  void offer(const std::string& minimum = "", bool withPackage = true) {
    // The closing brace is added last, so each optional part starts with its own comma and either
    // can be left out.
    std::string body = R"({"latest": {"windows": "1.3.0"})";
    if (withPackage) {
      body += R"(, "paket": {"windows": {"url": ")" + service.address() + kControllerPackagePath + R"(", "groesse": )" +
              std::to_string(kInstaller.size()) + R"(, "ed25519": ")" + signer.signBase64(kInstaller.toStdString()) +
              R"("}})";
    }
    // The minimum goes in as raw JSON without quotes, so callers pass a whole object such as
    // {"version": "1.3.0", "ablauf": "2026-06-15"}.
    if (!minimum.empty()) body += R"(, "minimum": )" + minimum;
    service.answerVersion(200, QByteArray::fromStdString(body + "}"));
  }

  // The wait keeps the event loop running, which the network replies need. A check that takes over
  // 10 seconds marks the test as failed but still returns the controller, because a fatal
  // assertion cannot be used in a function that returns a value.
  std::unique_ptr<UpdateController> run(UpdateSettings with) {
    auto controller = std::make_unique<UpdateController>(std::move(with));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->checkEnded(); }, 10000));
    return controller;
  }
  std::unique_ptr<UpdateController> run() { return run(settings()); }

  // Searches all requests of the test so far, so a false result covers every earlier run as well.
  bool packageWasAskedFor() const {
    for (const auto& request : service.requests()) {
      if (request.path == kControllerPackagePath) return true;
    }
    return false;
  }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }

};

TEST_F(UpdateControllerTest, AVerifiedPackageEndsReadyAndDismissingItDeletesItsFiles) {
  // The number 99 differs from this run's 4711, so these two can only go through the clean-up and
  // not by being overwritten.
  testing::writeFile(temporaryFolder + "/velmora-update-99.cmd", "old script");
  testing::writeFile(temporaryFolder + "/velmora-update-99.cmd.vbs", "old launcher");
  std::filesystem::create_directory(temporaryFolder + "/velmora-update-folder");
  offer();

  auto controller = run();

  const UpdateState& state = controller->state();
  EXPECT_EQ(state.gate, VersionGate::ok());
  ASSERT_EQ(state.phase.kind(), UpdatePhase::Kind::ready);
  EXPECT_EQ(state.phase.offer()->version, "1.3.0");
  ASSERT_TRUE(controller->packageFile());
  const PackageFile package = *controller->packageFile();
  EXPECT_EQ(testing::readFile(package.path), kInstaller.toStdString());
  const InstallPlan& plan = *state.phase.plan();
  EXPECT_EQ(plan.scriptPath, temporaryFolder + "/velmora-update-4711.cmd");
  // The second argument is the verified download itself, not a copy elsewhere.
  EXPECT_EQ(plan.arguments, (std::vector<std::string>{"4711", package.path, "C:\\Velmora\\Velmora.exe"}));
  // The script is already written when the phase becomes ready, before any install action.
  EXPECT_EQ(testing::readFile(plan.scriptPath), installScriptText());
  // The leftovers of earlier runs went before the check; folders stay.
  EXPECT_THAT(entriesOf(temporaryFolder),
              UnorderedElementsAre("velmora-update-4711.cmd", "velmora-update-folder",
                                   std::filesystem::path(package.folder).filename().string()));

  controller->dismissUpdate();
  EXPECT_EQ(controller->state(), (UpdateState{UpdatePhase::idle(), VersionGate::ok()}));
  // Stored in the open profile, where a later run finds it and holds the same version back.
  EXPECT_EQ(readText(*uiStateBox(), kUpdateDismissedKey), "1.3.0");
  EXPECT_EQ(controller->packageFile(), std::nullopt);
  EXPECT_THAT(entriesOf(temporaryFolder), UnorderedElementsAre("velmora-update-folder"));
}

TEST_F(UpdateControllerTest, WhereTheProgramCannotInstallItselfNothingIsDownloaded) {
  // The folder really exists, so the refusal is about the & in its name and not about a missing
  // path.
  std::filesystem::create_directory(temporaryFolder + "/R&D");
  UpdateSettings otherSystem = settings();
  otherSystem.platform.operatingSystem = "linux";
  UpdateSettings specialFolder = settings();
  specialFolder.platform.temporaryFolder = temporaryFolder + "/R&D";
  struct Case {
    const char* what;
    UpdateSettings settings;
    std::string reason;
  };
  const Case cases[] = {
      {"another system", otherSystem, "Selbst-Einbau gibt es nur unter Windows"},
      {"a temporary folder under R&D", specialFolder,
       "Pfad mit Zeichen, die das Update-Skript nicht verarbeitet: " + temporaryFolder + "/R&D"},
  };
  // The offer is complete with its package, so only the decision about the platform keeps the
  // download from starting.
  offer();
  for (const Case& c : cases) {
    auto controller = run(c.settings);
    EXPECT_EQ(controller->state().phase.kind(), UpdatePhase::Kind::failed) << c.what;
    // A failed phase still carries the offer it failed on.
    EXPECT_EQ(controller->state().phase.offer()->version, "1.3.0") << c.what;
    EXPECT_THAT(log(), HasSubstr("  INFO  Update nicht selbst einbaubar: " + c.reason + "\r\n")) << c.what;
  }
  EXPECT_FALSE(packageWasAskedFor());
  EXPECT_THAT(entriesOf(temporaryFolder), UnorderedElementsAre("R&D"));
  EXPECT_THAT(entriesOf(temporaryFolder + "/R&D"), ::testing::IsEmpty());
}

TEST_F(UpdateControllerTest, WithTheGateBlockedNoDownloadStarts) {
  // Says that the minimum 1.3.0 was first seen on 31 May and ran out on 8 June, two days before
  // the test's today.
  writeDeadlineRecord(dataFolder.path(), DeadlineRecord{{"1.3.0", kControllerToday.addDays(-2)}, kControllerToday.addDays(-10)});
  offer(R"({"version": "1.3.0", "ablauf": "2026-06-08"})");

  auto controller = run();

  // The phase is idle and not failed: a blocked gate ends the run before the offer is taken up.
  EXPECT_EQ(controller->state(), (UpdateState{UpdatePhase::idle(), VersionGate::blocked("1.3.0")}));
  EXPECT_FALSE(packageWasAskedFor());
  // The same minimum again keeps the day it was first seen.
  EXPECT_EQ(readDeadlineRecord(dataFolder.path()),
            (DeadlineRecord{{"1.3.0", kControllerToday.addDays(-2)}, kControllerToday.addDays(-10)}));
}

TEST_F(UpdateControllerTest, ADismissedVersionIsOfferedAgainOnlyWhileTheGateWarns) {
  uiStateBox()->putValue(store::Key(kUpdateDismissedKey), store::Value(std::string("1.3.0")));

  // Without a minimum the gate is ok, so the stored dismissal holds.
  offer();
  auto dismissed = run();
  EXPECT_EQ(dismissed->state(), (UpdateState{UpdatePhase::idle(), VersionGate::ok()}));
  EXPECT_FALSE(packageWasAskedFor());

  // From 10 to 15 June leaves 5 days, so the gate warns and the offer comes back in spite of the
  // dismissal.
  offer(R"({"version": "1.3.0", "ablauf": "2026-06-15"})");
  auto warned = run();
  EXPECT_EQ(warned->state().gate, VersionGate::warning(5));
  EXPECT_EQ(warned->state().phase.kind(), UpdatePhase::Kind::ready);
  // The new minimum was stored with today as its first day.
  EXPECT_EQ(readDeadlineRecord(dataFolder.path()), (DeadlineRecord{{"1.3.0", QDate(2026, 6, 15)}, kControllerToday}));

  // While no profile is open, no dismissed version is known.
  closeProfileStorage();
  offer();
  // Removes the stored deadline, so that a warning gate cannot be the reason for the offer in the
  // next run.
  std::filesystem::remove(dataFolder.file("version-frist.json"));
  auto withoutProfile = run();
  EXPECT_EQ(withoutProfile->state().phase.kind(), UpdatePhase::Kind::ready);
}

TEST_F(UpdateControllerTest, AnOfferMadeBeforeTheProfileOpenedGoesWhenThatProfileDismissedIt) {
  // Read while the profile is open, because the same one has to be opened again later.
  const std::string profile = *openProfileId();
  closeProfileStorage();
  offer();
  StateContainer container;
  auto controller = run();
  controller->followProfileOpens(container);
  ASSERT_EQ(controller->state().phase.kind(), UpdatePhase::Kind::ready);
  auto openProfile = [&] {
    openProfileStorage(profile);
    // Opening the storage alone tells the container nothing; the raised generation is the change
    // that followers of profile openings see.
    container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
    // Gives the event loop time to deliver that change before the caller checks the phase.
    QTest::qWait(20);
  };

  openProfile();
  EXPECT_EQ(controller->state().phase.kind(), UpdatePhase::Kind::ready) << "this profile never said not now";

  // Written straight into the box and not through dismissUpdate, so the controller has to learn of
  // it from the profile.
  uiStateBox()->putValue(store::Key(kUpdateDismissedKey), store::Value(std::string("1.3.0")));
  closeProfileStorage();
  openProfile();
  EXPECT_EQ(controller->state().phase, UpdatePhase::idle());
  EXPECT_EQ(controller->packageFile(), std::nullopt);
  EXPECT_THAT(entriesOf(temporaryFolder), ::testing::IsEmpty());
}

TEST_F(UpdateControllerTest, FailuresEndInFailedWithTheirReasonAndKeepNoPackage) {
  // The version is offered without a package entry, so there is nothing to download.
  offer("", false);
  auto withoutPackage = run();
  EXPECT_EQ(withoutPackage->state().phase.kind(), UpdatePhase::Kind::failed);
  EXPECT_THAT(log(), HasSubstr("  INFO  Update nicht selbst einbaubar: Server bietet fuer dieses System keine "
                               "signierte Datei\r\n"));

  offer();
  service.answer(kControllerPackagePath, {200, "MZ installer of 1.3.1"});  // same length, other bytes
  // The 21 bytes match the size in the offer, so it is the signature, made over kInstaller, that
  // fails.
  auto badSignature = run();
  EXPECT_EQ(badSignature->state().phase.kind(), UpdatePhase::Kind::failed);
  EXPECT_EQ(badSignature->packageFile(), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("  INFO  Update nicht selbst einbaubar: Download oder Signaturpruefung fehlgeschlagen\r\n"));
  EXPECT_THAT(entriesOf(temporaryFolder), ::testing::IsEmpty());

  // Dismissing a failed offer stores its version too.
  badSignature->dismissUpdate();
  EXPECT_EQ(badSignature->state().phase, UpdatePhase::idle());
  EXPECT_EQ(readText(*uiStateBox(), kUpdateDismissedKey), "1.3.0");

  // No answer: nothing to show, and the record is left alone.
  service.answerVersion(503, "");
  auto unanswered = run();
  // A service that answers with an error leaves the run idle with an open gate, not failed.
  EXPECT_EQ(unanswered->state(), (UpdateState{UpdatePhase::idle(), VersionGate::ok()}));
}

TEST_F(UpdateControllerTest, AControllerThatGoesMidDownloadChangesNothingMore) {
  offer();
  // The body is held back until releaseHeld, which keeps the controller in downloading for as long
  // as the test needs.
  service.answer(kControllerPackagePath, {200, kInstaller, FakeUpdateService::Delivery::headOnly});
  // Built directly, because run() would wait for the end of a check that cannot end while the body
  // is held.
  auto controller = std::make_unique<UpdateController>(settings());
  ASSERT_TRUE(QTest::qWaitFor([&] { return packageWasAskedFor(); }, 10000));
  EXPECT_EQ(controller->state().phase.kind(), UpdatePhase::Kind::downloading);
  // The controller has to go before the body is released, so that the rest of the reply finds no
  // one to act for.
  controller.reset();
  service.releaseHeld();
  // Leaves time for a late reply to be handled; without it the log would be read too early to
  // prove anything.
  QTest::qWait(50);
  EXPECT_THAT(log(), Not(HasSubstr("Update geladen")));
}

TEST_F(UpdateControllerTest, ADismissalDuringTheDownloadIsNotUndoneByIt) {
  offer();
  service.answer(kControllerPackagePath, {200, kInstaller, FakeUpdateService::Delivery::headOnly});
  auto controller = std::make_unique<UpdateController>(settings());
  ASSERT_TRUE(QTest::qWaitFor([&] { return packageWasAskedFor(); }, 10000));
  // The dismissal comes while the body is still held, so the download ends after it and must
  // neither bring the offer back nor leave its file.
  controller->dismissUpdate();
  service.releaseHeld();
  // The check still has to end after a dismissal, or this wait would run out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller->checkEnded(); }, 10000));

  EXPECT_EQ(controller->state().phase, UpdatePhase::idle());
  EXPECT_EQ(controller->packageFile(), std::nullopt);
  EXPECT_EQ(readText(*uiStateBox(), kUpdateDismissedKey), "1.3.0");
  EXPECT_THAT(entriesOf(temporaryFolder), ::testing::IsEmpty());
}

TEST_F(UpdateControllerTest, ThreeStartsWithAnUpdateReadyLeaveOnePackageFolderAtMost) {
  offer();
  // Package folders are told apart by this prefix; the script and its launcher begin with
  // velmora-update- and are not counted.
  const auto packageFolders = [this] {
    std::vector<std::string> folders;
    for (const std::string& name : entriesOf(temporaryFolder)) {
      if (name.starts_with("velmora-paket-")) folders.push_back(name);
    }
    return folders;
  };

  // The first run ends normally without installing: its package goes with it.
  auto first = run();
  ASSERT_EQ(first->state().phase.kind(), UpdatePhase::Kind::ready);
  EXPECT_EQ(packageFolders().size(), 1u);
  // Copied now, because the ready phase that holds the plan may be gone after the clean-up.
  const std::string script = first->state().phase.plan()->scriptPath;
  // The application's end, as the event loop announces it when the program closes.
  ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
  // The controller is still alive here, so the files went at the signal and not in its destructor.
  EXPECT_TRUE(packageFolders().empty());
  EXPECT_FALSE(std::filesystem::exists(script));
  first.reset();

  // The second run ends without its exit handling (a crash, a killed process): the third start
  // clears what it left before downloading again.
  auto second = run();
  ASSERT_EQ(second->state().phase.kind(), UpdatePhase::Kind::ready);
  // Copied out, since the controller is destroyed before the path is checked.
  const std::string secondFolder = second->packageFile()->folder;
  second.reset();
  // Destroying a controller does not delete its package; that is what lets this stand for a run
  // that ended abruptly.
  ASSERT_TRUE(std::filesystem::exists(secondFolder));

  auto third = run();
  ASSERT_EQ(third->state().phase.kind(), UpdatePhase::Kind::ready);
  EXPECT_FALSE(std::filesystem::exists(secondFolder));
  EXPECT_EQ(packageFolders().size(), 1u);
  // The one folder left belongs to the third run, so the old one was removed and not used again.
  EXPECT_EQ(packageFolders().at(0), std::filesystem::path(third->packageFile()->folder).filename().string());
}

TEST_F(UpdateControllerTest, APackageHandedToTheInstallScriptStaysAtExit) {
  offer();
  UpdateSettings recording = settings();
  // Declared before the controller, so it outlives the starter that refers to it.
  std::vector<ProcessStart> starts;
  recording.startProcess = [&starts](const ProcessStart& start) { starts.push_back(start); };
  auto controller = run(recording);
  ASSERT_EQ(controller->state().phase.kind(), UpdatePhase::Kind::ready);
  const PackageFile package = *controller->packageFile();

  controller->installOnClose();
  ASSERT_EQ(controller->state().phase, UpdatePhase::scheduled());
  // Makes sure that the script was really handed over, as otherwise a package left in place would
  // prove little.
  ASSERT_FALSE(starts.empty());
  // Called by hand: once the install is scheduled, the removal has to spare the package.
  controller->removeUnusedPackage();
  EXPECT_EQ(testing::readFile(package.path), kInstaller.toStdString()) << "the script installs it after the end";
}

TEST_F(UpdateControllerTest, TheProvidersGiveTheGateAndPhaseOfTheOneController) {
  // From 10 to 13 June gives the 3 days of the warning; without a package the phase ends in failed
  // and no download is needed.
  offer(R"({"version": "1.3.0", "ablauf": "2026-06-13"})", false);
  StateContainer container;
  // Set before the first read, so that the providers meet this controller with the test's
  // settings.
  container.override(updateControllerProvider, [this](Ref&) { return std::make_unique<UpdateController>(settings()); });

  EXPECT_EQ(container.read(versionGateProvider), VersionGate::ok());  // before the check has answered
  UpdateController& controller = container.notifier(updateControllerProvider);
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller.checkEnded(); }, 10000));
  EXPECT_EQ(container.read(versionGateProvider), VersionGate::warning(3));
  EXPECT_EQ(container.read(updatePhaseProvider).kind(), UpdatePhase::Kind::failed);
  // The same address as before: asking again hands out the existing controller instead of building
  // a second one with its own check.
  EXPECT_EQ(&container.notifier(updateControllerProvider), &controller);
  EXPECT_EQ(service.requests().size(), 1u);  // one check per run
}

}  // namespace
}  // namespace velmora

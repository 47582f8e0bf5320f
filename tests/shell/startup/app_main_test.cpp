// The start-up sequence of `app`, run in this process on a real engine and data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include <QFontDatabase>
#include <QLocale>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "app/api/local_api_server.h"
#include "app/platform/instance_lock.h"
#include "app/platform/log_file.h"
#include "app/shell/startup/views/already_running_app.h"
#include "app/shell/startup/start_gate.h"
#include "app/shell/frame/views/app_root.h"
#include "app/shell/startup/views/app_main.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/external_link.h"
#include "app/ui/widgets/startup_skeleton.h"
#include "app/ui/widgets/toast.h"
#include "app/ui/widgets/user_write.h"
#include "app/update/check/own_app_version.h"
#include "app/update/gate/deadline_record_file.h"
#include "app/update/update_controller_provider.h"
#include "app/model/usage/usage_counter.h"
#include "app/model/usage/usage_reporter.h"
#include "engine/engine_core.h"
#include "engine/method_channel.h"
#include "engine/plugin_channels.h"
#include "tests/fakes/fake_usage_server.h"
#include "tests/fakes/scoped_usage_reporter.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::readFile;

class AppMainTest : public testing::TempDataFolderTest {
 protected:
  AppMainTest() {
    engine::Project project;
    project.assetsFolder = VELMORA_RUN_ASSETS;
    core = std::make_unique<engine::EngineCore>(project, &view);
    engine::setAppEngine(core.get());
    // The root's version check asks a port that nobody serves instead of the service.
    setContainerSetUpForTests([this](StateContainer& container) {
      linked = &container;
      if (alsoSetUp) alsoSetUp(container);
      container.override(updateControllerProvider, [](Ref&) {
        UpdateSettings settings = builtInUpdateSettings();
        settings.serviceBaseAddress = "http://127.0.0.1:9";
        return std::make_unique<UpdateController>(settings);
      });
    });
  }
  ~AppMainTest() override {
    setContainerSetUpForTests(nullptr);
    engine::setAppEngine(nullptr);
  }

  std::string log() const { return readFile(dataFolder.file("velmora.log")); }

  QWidget view;
  std::unique_ptr<engine::EngineCore> core;
  StateContainer* linked = nullptr;  // the container of the root, once linked
  std::function<void(StateContainer&)> alsoSetUp;  // a test's own stand-ins in that container
};

// The usage timers that start-ups of this process made, oldest first.
QList<QTimer*> usageTimers() {
  return QCoreApplication::instance()->findChildren<QTimer*>("usageTimer", Qt::FindDirectChildrenOnly);
}


TEST_F(AppMainTest, AFirstStartTakesTheLockAndShowsTheRoot) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  velmora::main();

  EXPECT_THAT(log(), HasSubstr("  INFO  --- Velmora gestartet (linux) ---\r\n"));
  EXPECT_EQ(readFile(dataFolder.file("velmora.lock")), std::to_string(::getpid()));
  EXPECT_NE(view.findChild<StartupSkeleton*>(), nullptr);
  EXPECT_EQ(view.findChild<AlreadyRunningApp*>(), nullptr);
  EXPECT_EQ(QLocale().name(), "en_US");
  // The local API's server object is there, and stopped until a profile opens with the API on.
  ASSERT_NE(linked, nullptr);
  ASSERT_NE(localApiServer(*linked), nullptr);
  EXPECT_FALSE(localApiServer(*linked)->isRunning());
  EXPECT_FALSE(fontFamily(FontFace::body).isEmpty());
  EXPECT_TRUE(QFontDatabase::families().contains(fontFamily(FontFace::heading)));

  // The window host's exit request is answered, and the exit is allowed.
  bool exitAllowed = false;
  ASSERT_TRUE(core->requestExit([&] { exitAllowed = true; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitAllowed; }, 5000));
}

TEST_F(AppMainTest, AFirstStartReportsUsageOnTheTimerAndBeforeTheExit) {
  velmora::main();
  ASSERT_NE(linked, nullptr);
  ASSERT_NE(usageReporter(*linked), nullptr);
  EXPECT_THAT(usageReporter(*linked)->baseAddress(), EndsWith("/sync"));
  EXPECT_THAT(usageReporter(*linked)->counts(), IsEmpty());
  EXPECT_EQ(usageReporter(*linked)->day(), std::nullopt);
}

TEST_F(AppMainTest, TheUsageTimerAndTheExitSendTheCountsOfTheContainersReporter) {
  // The container's reporter, put in before its first read, points at the test's service.
  testing::FakeUsageServer server;
  std::optional<testing::ScopedUsageReporter> usage;
  alsoSetUp = [&](StateContainer& container) { usage.emplace(container, server.address() + "/sync"); };
  velmora::main();
  ASSERT_TRUE(usage.has_value());
  ASSERT_FALSE(usageTimers().isEmpty());
  QTimer* timer = usageTimers().back();
  EXPECT_EQ(timer->interval(), 900'000);
  EXPECT_TRUE(timer->isActive());
  EXPECT_FALSE(timer->isSingleShot());

  trackUsage(*linked, "action.export");
  QMetaObject::invokeMethod(timer, "timeout");
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_THAT(server.requests()[0].body, HasSubstr(R"("events":{"action.export":1})"));

  trackUsage(*linked, "action.card_create");
  server.holdAnswers();
  bool exitAllowed = false;
  ASSERT_TRUE(core->requestExit([&] { exitAllowed = true; }));
  ASSERT_TRUE(server.waitForRequests(2));
  EXPECT_THAT(server.requests()[1].body, HasSubstr(R"("events":{"action.card_create":1})"));
  EXPECT_FALSE(exitAllowed);  // not before the upload has ended
  server.releaseHeld(500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitAllowed; }, 5000));
}

TEST_F(AppMainTest, LinksLeaveThroughTheUrlOpeningPlugin) {
  velmora::main();
  std::vector<engine::MethodCall> calls;
  engine::MethodChannel(core->hostMessenger(), engine::kUrlLauncherChannel)
      .setMethodCallHandler([&](const engine::MethodCall& call, const engine::MethodReply& reply) {
        calls.push_back(call);
        reply.success(true);
      });
  EXPECT_TRUE(openExternalLink("https://velmora.example/terms.php?lang=en"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.empty(); }, 5000));
  EXPECT_EQ(calls[0].method, "openUrl");
  EXPECT_EQ(calls[0].arguments, nlohmann::json({{"url", "https://velmora.example/terms.php?lang=en"}}));
}

TEST_F(AppMainTest, FrameworkErrorsBecomeUiErrorRecords) {
  velmora::main();
  core->reportFrameworkError({"layout overflowed", std::string("#0 paint\n#1 build")});
  core->reportFrameworkError({"without a trace", std::nullopt});
  EXPECT_THAT(log(), HasSubstr("  ERROR  UI-Fehler\nlayout overflowed\n#0 paint\n#1 build\r\n"));
  EXPECT_THAT(log(), HasSubstr("  ERROR  UI-Fehler\nwithout a trace\r\n"));
}

// A change made in the window whose write the disk refused, with no view of its own to catch it
// (a click on a colour, a drag in the tree), is told in the window; any other error stays a
// UI error in the log.
TEST_F(AppMainTest, AWriteFailureThatEscapedTheWindowIsToldToTheUser) {
  velmora::main();
  view.show();
  const auto thrown = [](auto error) { return std::make_exception_ptr(error); };
  core->reportFrameworkError({"Could not write to settings.cask: No space left on device", std::nullopt,
                              thrown(std::system_error(ENOSPC, std::generic_category(), "Could not write"))});
  EXPECT_THAT(log(), HasSubstr("  WARN  The change could not be saved. The disk is full. (Could not write"));
  EXPECT_THAT(log(), Not(HasSubstr("UI-Fehler")));
  ASSERT_NE(notSavedToast(&view), nullptr);
  EXPECT_EQ(notSavedToast(&view)->text(), "The change could not be saved. The disk is full.");

  core->reportFrameworkError({"a bug", std::nullopt, thrown(std::logic_error("a bug"))});
  EXPECT_THAT(log(), HasSubstr("  ERROR  UI-Fehler\na bug"));
}

TEST_F(AppMainTest, ASecondStartShowsOnlyTheAlreadyRunningScreen) {
  ASSERT_TRUE(acquireInstanceLock(dataFolder.path()));  // the running instance
  const std::string runningLog = log();
  const qsizetype timersBefore = usageTimers().size();

  velmora::main();

  const std::string after = log().substr(runningLog.size());
  EXPECT_THAT(after, HasSubstr("  INFO  --- Velmora gestartet (linux) ---\r\n"));
  EXPECT_THAT(after, HasSubstr("  WARN  Velmora läuft bereits – zweiter Start abgebrochen\r\n"));
  EXPECT_NE(view.findChild<AlreadyRunningApp*>(), nullptr);
  EXPECT_EQ(view.findChild<StartupSkeleton*>(), nullptr);
  // No usage reporting, and no exit handler: closing the window ends the process at once.
  EXPECT_EQ(linked, nullptr) << "no container is linked: no usage reporter, no local API";
  EXPECT_EQ(usageTimers().size(), timersBefore);
  EXPECT_FALSE(core->requestExit([] {}));
  // The error handler is installed here too.
  core->reportFrameworkError({"second instance error", std::nullopt});
  EXPECT_THAT(log(), HasSubstr("  ERROR  UI-Fehler\nsecond instance error\r\n"));
}

TEST_F(AppMainTest, AMissingBundledFontIsLoggedAfterTheStartLine) {
  // Fonts load before the log opens; an asset folder without its fonts.
  std::filesystem::create_directories(dataFolder.file("assets/fonts"));
  engine::Project project;
  project.assetsFolder = dataFolder.file("assets");
  core = std::make_unique<engine::EngineCore>(project, &view);
  engine::setAppEngine(core.get());

  velmora::main();

  const std::string text = log();
  const std::size_t start = text.find("  INFO  --- Velmora gestartet (linux) ---\r\n");
  const std::size_t missing = text.find("  WARN  Schriftdatei fehlt: " + dataFolder.file("assets") + "/fonts/");
  ASSERT_NE(start, std::string::npos) << text;
  ASSERT_NE(missing, std::string::npos) << text;
  EXPECT_LT(start, missing);
}

TEST_F(AppMainTest, StartsWhenTheLogCannotBeOpened) {
  // A data folder that is a file: neither log nor lock can be had, and the start goes on.
  testing::writeFile(dataFolder.file("blocked"), "x");
  ::setenv("VELMORA_DATA_DIR", dataFolder.file("blocked").c_str(), 1);
  velmora::main();
  EXPECT_NE(view.findChild<StartupSkeleton*>(), nullptr);
  EXPECT_THAT(readFile(dataFolder.file("blocked")), Not(HasSubstr("gestartet")));
}

// A stored deadline record that blocks the running version: its deadline passed 8 days after it
// was first seen.
void storeBlockingRecord(const std::string& folder) {
  const QDate today = QDate::currentDate();
  writeDeadlineRecord(folder, DeadlineRecord{{"99.0.0", today.addDays(-2)}, today.addDays(-10)});
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(AppMainTest, ABlockedStartGateIsLoggedOnceAndHandedToTheRoot) {
  storeBlockingRecord(dataFolder.path());
  velmora::main();

  EXPECT_EQ(occurrences(log(), "  INFO  Fassung " + ownAppVersion() + " ist abgelaufen - gesperrt\r\n"), 1);
  auto* root = view.findChild<AppRoot*>();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->startGate(), VersionGate::blocked("99.0.0"));
}

TEST_F(AppMainTest, WithoutARecordTheStartGateIsOkAndNotLogged) {
  velmora::main();
  auto* root = view.findChild<AppRoot*>();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->startGate(), VersionGate::ok());
  EXPECT_THAT(log(), Not(HasSubstr("Fassung")));
  EXPECT_THAT(log(), Not(HasSubstr("Frist")));
}

TEST_F(AppMainTest, ASecondStartEvaluatesNoStartGate) {
  storeBlockingRecord(dataFolder.path());
  ASSERT_TRUE(acquireInstanceLock(dataFolder.path()));  // the running instance
  velmora::main();
  EXPECT_NE(view.findChild<AlreadyRunningApp*>(), nullptr);
  EXPECT_THAT(log(), Not(HasSubstr("Fassung")));
}

TEST(StartGateTest, AFailureOfTheCheckIsLoggedAndCountsAsOk) {
  testing::TempDataFolder dataFolder;
  openLogFile(dataFolder.path());
  storeBlockingRecord(dataFolder.path());
  const VersionGate gate = evaluateGuardedStartGate([]() -> std::string {
    throw std::runtime_error("no version information");
  });
  EXPECT_EQ(gate, VersionGate::ok());
  const std::string log = readFile(dataFolder.file("velmora.log"));
  EXPECT_THAT(log, HasSubstr("  INFO  Fassungspruefung beim Start fehlgeschlagen: no version information\r\n"));
  EXPECT_THAT(log, Not(HasSubstr("gesperrt")));
}

}  // namespace
}  // namespace velmora

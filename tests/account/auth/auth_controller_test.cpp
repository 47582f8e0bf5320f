// The start-up check, sign-out and profile recovery over a real temporary data folder, with the
// sync server faked on 127.0.0.1.
#include "app/account/auth/controller/auth_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/api/local_api_links.h"
#include "app/data/accounts/account_store.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/data/store/cask.h"
#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"
#include "app/sync/sync_providers.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/linked_container.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing::FakeSyncServer;

// A text distinctive enough that finding it in the log or in a box file means the token itself was
// written there.
constexpr const char* kToken = "bearer-secret-0815";
// Taken from the controller, so the boundary rows below move along if the grace changes.
constexpr std::int64_t kSixDays = AuthController::kOfflineGraceMicroseconds;

// The controller is not built by the constructor but by the first use of controller(). A test can
// therefore lay out accounts, session file and profile first and then call started() to see what
// the start-up check makes of them.
class AuthControllerTest : public testing::TempDataFolderTest {
 protected:
  AuthControllerTest() {
    openLogFile(dataFolder.path());
    container.override(serviceSettingsProvider, [this](Ref&) {
      // The short limits keep an unanswered request from holding up a test. The clock reads the
      // member at each call, so a test that changes now moves the controller's time too.
      return ServiceSettings{.baseAddress = server.address(),
                             .syncLimits = {.request = 200ms, .watch = 400ms, .health = 200ms},
                             .clock = [this] { return now; }};
    });
  }
  ~AuthControllerTest() override {
    // The base class removes the data folder after this destructor, so the boxes in it have to be
    // closed first.
    closeProfileStorage();
    // Runs after each test of the fixture, so the paths that never look at the log themselves are
    // covered too.
    EXPECT_THAT(log(), Not(HasSubstr(kToken))) << "the token reached the log";
  }

  AccountStore store() const { return AccountStore(dataFolder.path()); }
  // Adds to the list and writes the whole of it again, so repeated calls build up one file. Each
  // account gets the same createdAt unless the test moves now.
  void addAccount(const std::string& id, bool confirmed) {
    accounts.push_back(accountToJson(Account(
        {.id = id, .name = "Name " + id, .email = id + "@example.org", .createdAt = now, .emailConfirmed = confirmed})));
    store().writeAccountsFile(accounts);
  }
  // A profile that holds a server session, as one signed in on the server before.
  static void storeServerSession(const std::string& profileId) {
    // Opens the profile just to fill its box and closes it again, so that the controller later
    // finds no profile open and has to read the session from disk.
    openProfileStorage(profileId);
    uiStateBox()->putValue(kSyncTokenKey, store::Value(kToken));
    uiStateBox()->putValue(kSyncAccountNameKey, store::Value("Ada"));
    uiStateBox()->putValue(kSyncAccountEmailKey, store::Value("ada@example.org"));
    closeProfileStorage();
  }
  void serverDown() { server.on("GET", "/sync/health").status = 503; }

  AuthController& controller() { return authController(container); }
  const AuthState& state() { return container.read(authStateProvider); }
  // Builds the controller, which starts at the next turn, and waits for its decision.
  const AuthState& started() {
    // The call is made for its effect: the first access creates the controller and thereby
    // schedules the start-up check.
    controller();
    // The wait runs the event loop, which the scheduled start and the server's replies both need.
    // After 5 seconds it gives up and the expectation fails.
    EXPECT_TRUE(QTest::qWaitFor([this] { return state().status != AuthStatus::checking; }, 5000));
    return state();
  }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
  bool sessionFileExists() const { return fs::exists(store().sessionFilePath()); }
  // Asks the process-wide store for each box by name instead of going by openProfileId, so it also
  // counts boxes left open by a profile that opened only in part.
  static int openBoxCount() {
    int open = 0;
    for (std::string_view name : kProfileBoxNames) open += store::Cask::instance().findOpenBox(name) ? 1 : 0;
    return open;
  }
  // Opens a profile folder under another id and reads its session token.
  static std::optional<std::string> tokenInFolder(const std::string& folder) {
    // The rename is not undone, so this belongs at the end of a test. It lets a folder set aside,
    // whose name is no profile id, be opened like any other profile.
    fs::rename(folder, profileFolderPath("inspected"));
    openProfileStorage("inspected");
    // The text is held by the optional itself and so outlives the closing of its box.
    std::optional<std::string> token = readText(*uiStateBox(), kSyncTokenKey);
    closeProfileStorage();
    return token;
  }

  // A fixed time makes the name of a folder set aside predictable: these values give the suffix
  // -broken-2026-03-05T14-07-09.123.
  DateTime now = DateTime::local({.year = 2026, .month = 3, .day = 5, .hour = 14, .minute = 7, .second = 9,
                                  .millisecond = 123});
  // Declared before the container, so it is destroyed after it and the overrides never point at a
  // server that is gone.
  FakeSyncServer server;
  std::vector<nlohmann::ordered_json> accounts;
  testing::LinkedContainer container;
};

TEST_F(AuthControllerTest, WithoutASessionTheSignInScreenShowsWithoutAskingTheServer) {
  // Written as b, then a, with equal creation times, yet a comes first below: the list is sorted,
  // and not by file order or age.
  addAccount("b", true);
  addAccount("a", true);
  const AuthState& result = started();
  EXPECT_EQ(result.status, AuthStatus::signedOut);
  EXPECT_EQ(result.error, std::nullopt);
  ASSERT_EQ(result.accounts.size(), 2u);
  EXPECT_EQ(result.accounts[0].id(), "a");
  // Without a session there is nothing to verify, so not even the health check is sent.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthControllerTest, ASessionNamingNoAccountIsLikeNoSession) {
  addAccount("a", true);
  // Verified just now, so an expired grace cannot be what leads to the sign-in screen.
  store().writeSessionFile("ghost", now);
  EXPECT_EQ(started().status, AuthStatus::signedOut);
  // The file stays, unlike after an offline refusal, which deletes it.
  EXPECT_TRUE(sessionFileExists());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthControllerTest, OfflineTheSixDayGraceDecides) {
  struct Case {
    const char* what;
    // Positive values lie in the past. The last row's -3'600'000'000 is one hour ahead of now, as
    // after a clock that was set back.
    std::optional<std::int64_t> verifiedAgo{};  // microseconds before now
    AuthStatus status{};
    std::optional<std::string> error{};
  };
  // The limit itself still counts as within the grace: kSixDays signs in and one microsecond more
  // does not. A time in the future has a negative age and so stays below the limit.
  const Case cases[] = {
      {"no verifiedAt", std::nullopt, AuthStatus::signedOut,
       "Please sign in once while online — accounts live on the server now."},
      {"exactly six days", kSixDays, AuthStatus::signedIn, std::nullopt},
      {"one microsecond more", kSixDays + 1, AuthStatus::signedOut,
       "You have been offline for a while. Please sign in again."},
      {"in the future", -3'600'000'000, AuthStatus::signedIn, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDataFolder folder;  // each case on a data folder of its own
    // The controller makes its start decision once, so each row needs a server and a container of
    // its own as well.
    FakeSyncServer down;
    down.on("GET", "/sync/health").status = 503;
    testing::LinkedContainer fresh;
    fresh.override(serviceSettingsProvider,
                   [&](Ref&) { return ServiceSettings{.baseAddress = down.address(), .clock = [&] { return now; }}; });
    const AccountStore files(folder.path());
    files.writeAccountsFile({accountToJson(Account(
        {.id = "a", .name = "A", .email = "a@example.org", .createdAt = now, .emailConfirmed = true}))});
    std::optional<DateTime> verifiedAt;
    // Subtracting a negative value adds, which is how the future row gets a time after now.
    if (c.verifiedAgo) verifiedAt = DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - *c.verifiedAgo);
    files.writeSessionFile("a", verifiedAt);
    // The whole text is kept, so an offline start that renewed verifiedAt would show as a
    // difference.
    const std::string sessionBefore = testing::readFile(files.sessionFilePath());

    // Built only now, because the start-up check reads both files.
    authController(fresh);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.read(authStateProvider).status != AuthStatus::checking; }, 5000));
    EXPECT_EQ(fresh.read(authStateProvider).status, c.status);
    EXPECT_EQ(fresh.read(authStateProvider).error, c.error);
    // Signed out offline deletes the session; a recent one is left exactly as it was.
    EXPECT_EQ(testing::readFile(files.sessionFilePath()),
              c.status == AuthStatus::signedOut ? std::string() : sessionBefore);
    // The open profile is shared by the whole process. It has to close before this row's folder is
    // removed and the next row opens the same id elsewhere.
    closeProfileStorage();
  }
}

TEST_F(AuthControllerTest, AnUnconfirmedAccountWaitsForItsCodeWithAFreshVerification) {
  addAccount("a", false);
  // Written without a verifiedAt, so the one found below was added by this start.
  store().writeSessionFile("a");
  const AuthState& result = started();
  EXPECT_EQ(result.status, AuthStatus::needsEmailConfirmation);
  EXPECT_EQ(result.account->id(), "a");
  ASSERT_TRUE(store().readVerifiedAt());
  EXPECT_EQ(openBoxCount(), 0);
  ASSERT_EQ(server.requests().size(), 1u);  // the health check, no code request
  EXPECT_EQ(server.requests()[0].path, "/sync/health");
}

TEST_F(AuthControllerTest, AConfirmedAccountOpensItsProfileWhenTheServerAnswers) {
  addAccount("a", true);
  store().writeSessionFile("a");
  storeServerSession("a");
  const AuthState& result = started();
  EXPECT_EQ(result.status, AuthStatus::signedIn);
  EXPECT_EQ(result.account->id(), "a");
  // Pins the full set of profile boxes; adding or removing one changes this number.
  EXPECT_EQ(openBoxCount(), 13);
  EXPECT_EQ(openProfileId(), "a");
  EXPECT_EQ(container.read(storageGenerationProvider), 1);
  EXPECT_EQ(container.read(currentAccountProvider)->id(), "a");
  EXPECT_TRUE(store().readVerifiedAt());
  // The new generation's sync controller found the profile's server session.
  EXPECT_EQ(container.read(syncControllerProvider).token, kToken);
}

TEST_F(AuthControllerTest, AStartThatThrowsFailsWithItsTextAndTheErrorLine) {
  testing::writeFile(store().accountsFilePath(), "{not json");
  const AuthState& result = started();
  EXPECT_EQ(result.status, AuthStatus::failed);
  EXPECT_EQ(result.error, "Could not read your accounts.");
  // What broke is the accounts file and not a profile, so there is no folder to offer for setting
  // aside.
  EXPECT_EQ(result.setAsideProfileId, std::nullopt);
  EXPECT_THAT(log(), HasSubstr("ERROR"));
  EXPECT_THAT(log(), HasSubstr("Start fehlgeschlagen"));
}

TEST_F(AuthControllerTest, AProfileThatCannotOpenIsOfferedForSettingAside) {
  addAccount("a", true);
  store().writeSessionFile("a");
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::function<void()> mend;
  };
  const std::string box = joinPath(profileFolderPath("a"), "spaces.cask");
  const Case cases[] = {
      {"a folder where a box file belongs",
       [&] {
         // The box file has to go first, since a folder cannot be created under a name that a file
         // holds.
         fs::remove(box);
         createFolders(box);
       },
       [&] { fs::remove(box); }},
      {"a file where the profile folder belongs",
       [] {
         fs::remove_all(profileFolderPath("a"));
         testing::writeFile(profileFolderPath("a"), "not a folder");
       },
       [] { fs::remove(profileFolderPath("a")); }},
  };
  // A first good start creates the profile folder and its box files, which the rows then replace.
  // The boxes are closed afterwards so that the next start really opens them from disk.
  ASSERT_EQ(started().status, AuthStatus::signedIn);
  closeProfileStorage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt();
    QCoro::waitFor(controller().retryStart());
    EXPECT_EQ(state().status, AuthStatus::failed);
    EXPECT_TRUE(state().error.has_value());
    EXPECT_EQ(state().setAsideProfileId, "a");
    EXPECT_EQ(openProfileId(), std::nullopt);

    // Try again runs through checking to a new decision.
    c.mend();
    std::vector<AuthStatus> seen;
    // Listening begins after the failure and does not report the current state, so the list holds
    // just the steps of the second try.
    Subscription watching = container.listen(authStateProvider, [&](const AuthState& s) { seen.push_back(s.status); });
    QCoro::waitFor(controller().retryStart());
    EXPECT_EQ(seen, (std::vector<AuthStatus>{AuthStatus::checking, AuthStatus::signedIn}));
    EXPECT_EQ(state().setAsideProfileId, std::nullopt);
    // Leaves the profile closed for the next row, which breaks the same folder in another way.
    closeProfileStorage();
  }
}

TEST_F(AuthControllerTest, ABoxThatWillNotOpenIsSetAsideWithTheBoxesOpenedBeforeItClosed) {
  addAccount("a", true);
  store().writeSessionFile("a");
  createFolders(joinPath(profileFolderPath("a"), "boards.cask"));  // the third box: two open first
  ASSERT_EQ(started().status, AuthStatus::failed);
  ASSERT_EQ(state().setAsideProfileId, "a");
  // A failed open leaves the earlier boxes open although no profile counts as open, so setting the
  // folder aside has to close them itself.
  EXPECT_GT(openBoxCount(), 0);

  ASSERT_TRUE(controller().setProfileAside("a"));
  EXPECT_EQ(state().status, AuthStatus::signedOut);
  EXPECT_EQ(openBoxCount(), 0);
  // The suffix is the fixture's clock with dashes for colons: 14:07:09.123 becomes 14-07-09.123.
  const std::string moved = profileFolderPath("a") + "-broken-2026-03-05T14-07-09.123";
  // The folder in the box's place moved along, so the profile was renamed as a whole and not
  // cleaned up first.
  EXPECT_TRUE(fs::is_directory(joinPath(moved, "boards.cask")));
  EXPECT_TRUE(fs::exists(joinPath(moved, "events.cask")));

  controller().openAccountProfile("a");
  EXPECT_EQ(openProfileId(), "a");
  // The same id now starts with a new folder, where the third box can be created as a plain file.
  EXPECT_TRUE(fs::is_regular_file(joinPath(profileFolderPath("a"), "boards.cask")));
}

TEST_F(AuthControllerTest, SignOutShowsTheSignInScreenBeforeTheBoxesClose) {
  addAccount("a", true);
  store().writeSessionFile("a");
  storeServerSession("a");
  ASSERT_EQ(started().status, AuthStatus::signedIn);

  // Stays empty if no signed-out state is reported, so the comparison with true fails for that
  // case as well as for boxes closed too early.
  std::optional<bool> boxesOpenWhenSignedOut;
  Subscription watching = container.listen(authStateProvider, [&](const AuthState& s) {
    if (s.status == AuthStatus::signedOut) boxesOpenWhenSignedOut = uiStateBoxIfOpen() != nullptr;
  });
  QCoro::waitFor(controller().signOut());

  EXPECT_EQ(boxesOpenWhenSignedOut, true);
  EXPECT_EQ(state().status, AuthStatus::signedOut);
  EXPECT_EQ(state().account, std::nullopt);
  EXPECT_EQ(state().accounts.size(), 1u);
  EXPECT_FALSE(sessionFileExists());
  EXPECT_EQ(openProfileId(), std::nullopt);
  EXPECT_EQ(container.read(syncControllerProvider).phase, SyncPhase::off);
  // Each box has to give up its lock file when it closes, or the profile would still look in use.
  for (const fs::directory_entry& entry : fs::directory_iterator(profileFolderPath("a"))) {
    EXPECT_NE(entry.path().extension(), ".lock") << entry.path();
  }
  // Comes last because the helper renames the folder. The token must be gone from the disk, not
  // only from the running sync controller.
  EXPECT_EQ(tokenInFolder(profileFolderPath("a")), std::nullopt);
}

TEST_F(AuthControllerTest, TheLocalApiRunsWhileAProfileWithItsFlagIsSignedIn) {
  // Linked before the start, so that the very first profile to open can already switch the server
  // on.
  linkLocalApi(container, 0);
  addAccount("a", true);
  store().writeSessionFile("a");
  storeServerSession("a");
  openProfileStorage("a");
  // The flag is kept in the profile's own box, which is why a has it and b does not.
  uiStateBox()->putValue(kHttpApiEnabledKey, store::Value(true));
  closeProfileStorage();

  ASSERT_EQ(started().status, AuthStatus::signedIn);
  // Hides the fixture's fake sync server for the rest of the test. The reference is kept across
  // the profile changes, so one object is seen starting and stopping.
  LocalApiServer& server = *localApiServer(container);
  EXPECT_TRUE(server.isRunning());
  // A profile without the flag stops the server that the previous one left running.
  controller().openAccountProfile("b");
  EXPECT_FALSE(server.isRunning());
  controller().openAccountProfile("a");
  EXPECT_TRUE(server.isRunning());
  QCoro::waitFor(controller().signOut());
  EXPECT_FALSE(server.isRunning());
}

TEST_F(AuthControllerTest, SettingAProfileAsideMovesItsFolderWithoutItsServerSession) {
  addAccount("a", true);
  store().writeSessionFile("a");
  storeServerSession("a");
  ASSERT_EQ(started().status, AuthStatus::signedIn);

  EXPECT_TRUE(controller().setProfileAside("a"));
  const std::string moved = profileFolderPath("a") + "-broken-2026-03-05T14-07-09.123";
  EXPECT_TRUE(fs::exists(joinPath(moved, "boards.cask")));
  EXPECT_FALSE(fs::exists(profileFolderPath("a")));
  EXPECT_THAT(log(), HasSubstr("Profil beiseitegelegt nach: " + moved));
  EXPECT_EQ(state().status, AuthStatus::signedOut);
  EXPECT_FALSE(sessionFileExists());
  EXPECT_EQ(openBoxCount(), 0);
  EXPECT_THAT(testing::readFile(joinPath(moved, "ui_state.cask")), Not(HasSubstr(kToken)))
      << "no earlier frame keeps the token text in the file";
  // Opened as a profile, the folder yields no token either. This has to be the last step, since it
  // renames the folder.
  EXPECT_EQ(tokenInFolder(moved), std::nullopt);
}

TEST_F(AuthControllerTest, AFailedSetAsideKeepsTheFailedStateAndTheFolder) {
  testing::writeFile(store().accountsFilePath(), "{not json");
  ASSERT_EQ(started().status, AuthStatus::failed);
  // The folder must exist, because with nothing to move the renaming would have no reason to fail.
  createFolders(profileFolderPath("a"));
  // The name the folder would move to is taken by a folder that is not empty.
  const std::string taken = profileFolderPath("a") + "-broken-2026-03-05T14-07-09.123";
  createFolders(taken);
  // The file inside matters: on some platforms a rename may replace an empty folder, while one
  // with content makes it fail.
  testing::writeFile(joinPath(taken, "keep"), "x");

  EXPECT_FALSE(controller().setProfileAside("a"));
  // The status is the one from before, but the error text now tells of the failed reset instead of
  // the unreadable accounts.
  EXPECT_EQ(state().status, AuthStatus::failed);
  EXPECT_THAT(state().error.value_or(""), StartsWith("Could not reset: "));
  EXPECT_TRUE(fs::exists(profileFolderPath("a")));
  EXPECT_THAT(log(), HasSubstr("Profil ließ sich nicht beiseitelegen"));
}

TEST_F(AuthControllerTest, RenamesAtDifferentTimesKeepEveryFolderAside) {
  // With no folder there, the unchanged path comes back instead of an error.
  EXPECT_EQ(controller().renameProfileFolderAside("a"), profileFolderPath("a"));  // nothing to move

  createFolders(profileFolderPath("a"));
  const std::string first = controller().renameProfileFolderAside("a");
  // 1'000 microseconds are one millisecond, the finest unit in the name, so .123 becomes .124. A
  // smaller step could yield the same name twice.
  now = DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + 1'000);
  createFolders(profileFolderPath("a"));
  const std::string second = controller().renameProfileFolderAside("a");
  EXPECT_EQ(first, profileFolderPath("a") + "-broken-2026-03-05T14-07-09.123");
  EXPECT_EQ(second, profileFolderPath("a") + "-broken-2026-03-05T14-07-09.124");
  EXPECT_TRUE(fs::is_directory(first));
  EXPECT_TRUE(fs::is_directory(second));
}

}  // namespace
}  // namespace velmora

// The settings' account operations, password change and account deletion, on a real profile
// against the fake sync server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/account/local/local_account_changes.h"
#include "app/data/password/auth_error.h"
#include "app/account/local/local_accounts.h"
#include "tests/account/auth/sign_in_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::ordered_json;
using testing::kOtherPassword;
using testing::kPassword;
using testing::SignInTest;
using testing::waitForTask;

// Two starting points are built here on the shared fixture: an account the server knows, and one
// it never accepted. Refused operations are judged by the accounts file, read before and after, so
// a change to an entry shows even where the returned text is right.
class AccountOperationsTest : public SignInTest {
 protected:
  // Ada, signed in with a server session ("token-1") and a local entry hashed from kPassword.
  std::string signInAda() {
    // The server needs the account before the sign-in, since its login is what hands out the
    // token.
    server.addServerAccount("ada@example.org", kPassword, "Ada");
    EXPECT_TRUE(waitForTask(controller().signIn("ada@example.org", kPassword, true)));
    EXPECT_EQ(state().status, AuthStatus::signedIn);
    return state().account->id();
  }
  // Ada known only on this computer, signed in without a server session.
  std::string signInLocalAda() {
    // The entry must be confirmed, or the sign-in would stop at needsEmailConfirmation with the
    // profile still closed.
    const Account made = localAccount("ada@example.org", true);
    // The 401 sends the sign-in on to the local hash. The 503 on register then stops the quiet
    // connection that follows a local sign-in; without it the fake would register Ada and sync
    // would hold a token.
    server.on("POST", "/sync/auth/login") = {.status = 401, .body = R"({"error":"Wrong email or password"})"};
    server.on("POST", "/sync/auth/register") = {.status = 503, .body = R"({"error":"Closed"})"};
    EXPECT_TRUE(waitForTask(controller().signIn("ada@example.org", kPassword, true)));
    EXPECT_EQ(state().status, AuthStatus::signedIn);
    EXPECT_EQ(container.notifier(syncControllerProvider).state().token, std::nullopt);
    return made.id();
  }
  // Asks the local hash directly, without the controller or the server. Only an AuthError counts
  // as a no; another exception leaves the helper and fails the test.
  bool passwordOpens(const std::string& password) {
    try {
      checkLocalPassword(store(), "ada@example.org", password, true);
      return true;
    } catch (const AuthError&) {
      return false;
    }
  }
  std::vector<fs::path> profileFolders() {
    std::vector<fs::path> folders;
    // The iterator throws where the folder does not exist, so a profile must have been opened
    // before this is called.
    for (const auto& item : fs::directory_iterator(fs::path(dataFolder.path()) / "profiles")) {
      folders.push_back(item.path());
    }
    return folders;
  }
  // Deletion needs the server's health whether or not the account has a session there.
  void expectDeleteRefusedOffline(const std::string& id) {
    server.on("GET", "/sync/health").status = 503;
    const std::string accountsBefore = accountsOnDisk().dump();
    EXPECT_EQ(waitForTask(controller().deleteCurrentAccount(kPassword)),
              "No connection. Deleting an account needs the internet.");
    EXPECT_EQ(accountsOnDisk().dump(), accountsBefore);
    // The deletion request goes to this path, so an empty list proves that the health check
    // stopped it before anything was sent.
    EXPECT_TRUE(server.requestsTo("/sync/auth/me").empty());
    EXPECT_EQ(openProfileId(), id);
    EXPECT_EQ(state().status, AuthStatus::signedIn);
    EXPECT_TRUE(sessionFileExists());
  }
};

// The rows run in turn on one account, so both refusals stand before the success: after the last
// row kPassword is no longer the current password.
TEST_F(AccountOperationsTest, APasswordChangeChecksLengthFirstThenTheCurrentPasswordAndKeepsTheSession) {
  signInAda();
  struct Case {
    const char* what;
    std::string current;
    std::string next;
    std::optional<std::string> error;
  };
  // "seven-7" has 7 characters, one below the limit of 8. Its row also gives a wrong current
  // password, so the length text can appear only if the length is checked first.
  const Case cases[] = {
      {"a short new password beats a wrong current one", "wrong-password", "seven-7",
       "Use at least 8 characters for your password."},
      {"a wrong current password", "wrong-password", kOtherPassword, "Your current password is wrong."},
      {"the right one", kPassword, kOtherPassword, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json before = accountsOnDisk().at(0);
    EXPECT_EQ(waitForTask(controller().changeAccountPassword(c.current, c.next)), c.error);
    Json after = accountsOnDisk().at(0);
    if (c.error) {
      EXPECT_EQ(after, before);
      continue;
    }
    // A new password gets a new salt instead of a new hash over the old one.
    EXPECT_NE(after.at("salt"), before.at("salt"));
    // The entry records 150000 although the fixture's hash function runs one round: that function
    // reports no count, so the number does not come from it.
    EXPECT_EQ(after.at("iterations"), 150000);
    // The three password fields are taken out of both copies, so the comparison covers the whole
    // rest of the entry.
    for (const char* key : {"salt", "hash", "iterations"}) after.erase(key);
    Json untouched = before;
    for (const char* key : {"salt", "hash", "iterations"}) untouched.erase(key);
    EXPECT_EQ(after, untouched);
  }
  EXPECT_EQ(state().status, AuthStatus::signedIn);
  // Still the token of the sign-in, so the password change neither ended nor replaced the server
  // session.
  EXPECT_EQ(container.notifier(syncControllerProvider).state().token, "token-1");
  EXPECT_TRUE(sessionFileExists());
  EXPECT_THAT(log(), HasSubstr("INFO  Passwort geändert"));
  EXPECT_TRUE(passwordOpens(kOtherPassword));
  EXPECT_FALSE(passwordOpens(kPassword));
}

// Ada's password changed from kPassword to kOtherPassword, then signed in again and again by the
// sign-in screen's own flow: the server first, this computer's hash where the server calls the
// password wrong. The row says whether the server held Ada's account when the password changed.
class PasswordChangeTest : public AccountOperationsTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Signing out first keeps a signedIn state from the previous call from passing as this one's
  // result. The status is checked as well because signIn also returns true when it ends at
  // needsEmailConfirmation.
  bool signsIn(const std::string& password) {
    QCoro::waitFor(controller().signOut());
    const bool done = waitForTask(controller().signIn("ada@example.org", password, true));
    return done && state().status == AuthStatus::signedIn;
  }
};

TEST_P(PasswordChangeTest, OnlyTheNewPasswordSignsInAlsoAcrossAConnectToTheServer) {
  const bool serverKnowsAda = GetParam();
  if (serverKnowsAda) {
    signInAda();
  } else {
    localAccount("ada@example.org", true);
    // Signs in by the local hash alone. The full signIn would follow it with a quiet registration,
    // and the server would know Ada before her password changes.
    ASSERT_TRUE(controller().runLocalSignIn([&] { return checkLocalPassword(store(), "ada@example.org", kPassword, true); }));
  }
  ASSERT_EQ(waitForTask(controller().changeAccountPassword(kPassword, kOtherPassword)), std::nullopt);
  // The change itself must not register an account the server has never heard of; that is left to
  // the next sign-in.
  EXPECT_EQ(server.hasServerAccount("ada@example.org"), serverKnowsAda);

  // For the account known only here, the server refuses this login, the new local hash accepts it,
  // and the quiet registration then creates the server account under the new password.
  EXPECT_TRUE(signsIn(kOtherPassword));
  EXPECT_FALSE(signsIn(kPassword));
  // The full stop marks the local check's text; the server's own refusal comes without one. So the
  // old password was turned down by the server and then by this computer too.
  EXPECT_EQ(state().error, "Wrong email or password.");

  // Connected from a profile opened with the new password, the old one connects nothing and
  // neither connect touches this computer's password.
  ASSERT_TRUE(signsIn(kOtherPassword));
  // Read after the last sign-in, so a later difference can come only from the two connects.
  const Json entry = accountsOnDisk().at(0);
  EXPECT_NE(waitForTask(controller().connectProfile(kPassword)), std::nullopt);
  EXPECT_EQ(waitForTask(controller().connectProfile(kOtherPassword)), std::nullopt);
  EXPECT_EQ(accountsOnDisk().at(0), entry);
  EXPECT_TRUE(signsIn(kOtherPassword));
  EXPECT_FALSE(signsIn(kPassword));
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Accounts, PasswordChangeTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& row) {
  return std::string(row.param ? "KnownToTheServer" : "OnlyOnThisComputer");
});

TEST_F(AccountOperationsTest, APasswordChangeTheServerDoesNotTakeChangesNothingAndSaysWhy) {
  signInAda();
  // In the last row the 404 on the password route still holds while the login fails as well. The
  // login can then no longer tell which password the server has, and the text changes from "did
  // not take the new one" to "could not be asked".
  struct Case {
    const char* what;
    std::function<void()> fault;
    std::string error;
  };
  // Each row adds its fault to the earlier ones; the health check comes back after its row.
  const Case cases[] = {
      {"no server", [&] { server.on("GET", "/sync/health").status = 503; },
       "No connection. Changing the password needs the internet, so that the server takes the new one too."},
      {"a server that cannot change passwords",
       [&] {
         // With health back and the login still working, the old password can be tried on the
         // server after the 404, which is how the text can say that the server still has it.
         server.on("GET", "/sync/health").status = 200;
         server.on("POST", "/sync/auth/password") = {.status = 404, .body = R"({"error":"Not found"})"};
       },
       "The server still has your current password and did not take the new one (Not found), so nothing was "
       "changed."},
      {"a server that fails the login",
       [&] { server.on("POST", "/sync/auth/login") = {.status = 500, .body = R"({"error":"Database is down"})"}; },
       "The server could not be asked (Database is down), so nothing was changed. Your current password still "
       "holds."},
  };
  // Read once before the rows, so each is measured against the entry as the sign-in left it, not
  // against its predecessor.
  const Json entry = accountsOnDisk().at(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fault();
    EXPECT_EQ(waitForTask(controller().changeAccountPassword(kPassword, kOtherPassword)), c.error);
    EXPECT_EQ(accountsOnDisk().at(0), entry);
    EXPECT_TRUE(passwordOpens(kPassword));
  }
  // The log covers all the rows, so one look at the end is enough.
  EXPECT_THAT(log(), Not(HasSubstr("Passwort geändert")));
}

TEST_F(AccountOperationsTest, ADeleteWithoutTheServersHealthChangesNothing) {
  const std::string id = signInAda();
  expectDeleteRefusedOffline(id);
  EXPECT_TRUE(server.hasServerAccount("ada@example.org"));
}

TEST_F(AccountOperationsTest, ADeleteWithoutTheServersHealthChangesNothingForALocalAccountToo) {
  // The argument is evaluated first, so Ada is signed in before the helper takes the health check
  // away; after that no sign-in would succeed.
  expectDeleteRefusedOffline(signInLocalAda());
}

TEST_F(AccountOperationsTest, APasswordTheServerTakesButThisComputerRefusesDeletesNothingAnywhere) {
  const std::string id = signInAda();
  // Changes the hash on this computer only. The server keeps kPassword, so the two now disagree
  // about the password used below.
  store().upsertAccountWithPassword("ada@example.org", "", kOtherPassword, false);
  const std::string accountsBefore = accountsOnDisk().dump();

  EXPECT_EQ(waitForTask(controller().deleteCurrentAccount(kPassword)), "Wrong password.");
  // The local check comes before the request; in the other order the server account would be gone
  // while the local one stayed.
  EXPECT_TRUE(server.requestsTo("/sync/auth/me").empty());
  EXPECT_TRUE(server.hasServerAccount("ada@example.org"));
  EXPECT_EQ(accountsOnDisk().dump(), accountsBefore);
  EXPECT_EQ(openProfileId(), id);
}

TEST_F(AccountOperationsTest, ADeleteRefusedByTheServerKeepsTheLocalAccount) {
  const std::string id = signInAda();
  server.on("DELETE", "/sync/auth/me") = {.status = 500, .body = R"({"error":"Database is down"})"};
  // The server's text is returned as it stands, and the local removal waits for the server's yes.
  EXPECT_EQ(waitForTask(controller().deleteCurrentAccount(kPassword)), "Database is down");
  EXPECT_EQ(accountsOnDisk().size(), 1u);
  EXPECT_EQ(openProfileId(), id);
}

TEST_F(AccountOperationsTest, ASuccessfulDeleteSetsTheFolderAsideWithoutTheSessionAndSignsOut) {
  // Bob stays behind, so the lists checked after the deletion show that just Ada's entry was
  // removed.
  localAccount("bob@example.org", true);
  const std::string id = signInAda();
  const fs::path folder = profileFolderPath(id);
  // What the watchers of the signed-out state find: sync already without its session, the
  // boxes still open (they close one turn later) and the folder not yet moved.
  struct SeenAtSignOut {
    std::optional<std::string> token;
    std::optional<std::string> openProfile;
    bool folderInPlace = false;
  };
  std::optional<SeenAtSignOut> seen;
  Subscription watching = container.listen(authStateProvider, [&](const AuthState& s) {
    // Keeps the first signed-out moment. A later notification would overwrite it with boxes
    // already closed and hide the order under test.
    if (s.status != AuthStatus::signedOut || seen) return;
    seen = SeenAtSignOut{container.notifier(syncControllerProvider).state().token, openProfileId(), fs::exists(folder)};
  });

  EXPECT_EQ(waitForTask(controller().deleteCurrentAccount(kPassword)), std::nullopt);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->token, std::nullopt);
  EXPECT_EQ(seen->openProfile, id);
  EXPECT_TRUE(seen->folderInPlace);
  const Json request = Json::parse(server.requestsTo("/sync/auth/me").at(0).body);
  EXPECT_EQ(request, Json({{"password", kPassword}}));
  // The request still carries the token, so it is sent before sync loses its session.
  EXPECT_EQ(server.requestsTo("/sync/auth/me").at(0).header("authorization"), "Bearer token-1");
  EXPECT_FALSE(server.hasServerAccount("ada@example.org"));

  EXPECT_EQ(state().status, AuthStatus::signedOut);
  ASSERT_EQ(state().accounts.size(), 1u);
  EXPECT_EQ(state().accounts.at(0).email(), "bob@example.org");
  EXPECT_EQ(accountsOnDisk().size(), 1u);
  EXPECT_FALSE(sessionFileExists());
  EXPECT_EQ(openProfileId(), std::nullopt);
  EXPECT_FALSE(fs::exists(folder));
  // The fixture sets no clock of its own, so the time in the folder's new name is not known here
  // and the folder is found by its prefix. rfind from position 0 can match only at the start of
  // the name.
  std::optional<fs::path> aside;
  for (const fs::path& found : profileFolders()) {
    if (found.filename().string().rfind(folder.filename().string() + "-broken-", 0) == 0) aside = found;
  }
  ASSERT_TRUE(aside.has_value());
  EXPECT_THAT(log(), HasSubstr("WARN  Konto gelöscht, Daten liegen unter: " + aside->string()));

  // Opened again, the folder set aside holds no bearer token.
  fs::rename(*aside, folder);
  // Storage opens by profile id, not by path, which is why the folder got its old name back first.
  openProfileStorage(id);
  EXPECT_EQ(profileToken(), std::nullopt);
}

}  // namespace
}  // namespace velmora

// Server sign-in, sign-up, the local fallback and the e-mail code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/account/auth/sign_in_fixture.h"
#include "tests/support/linked_container.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing::FakeSyncServer;
using testing::SignInTest;
using testing::kOtherPassword;
using testing::kPassword;
using testing::waitForTask;

TEST_F(SignInTest, AServerSignInOfANewAccountAddsItConfirmedAndOpensItsProfileWithTheSession) {
  server.addServerAccount("ada@example.org", kPassword, "Ada Lovelace");
  // Spaces and capitals stand in the identifier on purpose: the request below has it trimmed but
  // with its capitals, while the local entry is in lower case.
  EXPECT_TRUE(waitForTask(controller().signIn("  Ada@Example.org ", kPassword, true)));

  EXPECT_EQ(state().status, AuthStatus::signedIn);
  EXPECT_FALSE(state().busy);
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_EQ(lastBodyTo("/sync/auth/login"), Json({{"email", "Ada@Example.org"}, {"password", kPassword}}));
  const Json entry = accountsOnDisk().at(0);
  EXPECT_EQ(entry.at("email"), "ada@example.org");
  EXPECT_EQ(entry.at("name"), "Ada Lovelace");
  EXPECT_EQ(entry.at("emailConfirmed"), true);
  EXPECT_EQ(openProfileId(), entry.at("id").get<std::string>());
  // The token has to reach two places, the profile's box for the next start and the running sync
  // controller for this one.
  EXPECT_EQ(profileToken(), "token-1");
  EXPECT_EQ(container.notifier(syncControllerProvider).state().token, "token-1");
  EXPECT_TRUE(session().contains("verifiedAt"));
  EXPECT_EQ(state().accounts.size(), 1u);
}

TEST_F(SignInTest, AServerSignInWithoutStayingSignedInLeavesNoSessionFile) {
  server.addServerAccount("ada@example.org", kPassword, "Ada");
  EXPECT_TRUE(waitForTask(controller().signIn("ada@example.org", kPassword, false)));
  EXPECT_EQ(state().status, AuthStatus::signedIn);
  // The third argument of signIn decides this: with false the account is signed in now, but
  // nothing on disk would sign it in at the next start.
  EXPECT_FALSE(sessionFileExists());
}

TEST_F(SignInTest, AServerSignInOfAnUnconfirmedEntryAsksForTheCodeAndKeepsTheProfileClosed) {
  // The entry is on this computer before the sign-in, and its open confirmation outweighs the
  // server's acceptance of the password.
  localAccount("ada@example.org", false);
  server.addServerAccount("ada@example.org", kPassword, "Ada");
  // True means that the password was accepted, not that the account is signed in; the status tells
  // the two apart.
  EXPECT_TRUE(waitForTask(controller().signIn("ada@example.org", kPassword, true)));
  EXPECT_EQ(state().status, AuthStatus::needsEmailConfirmation);
  EXPECT_EQ(openProfileId(), std::nullopt);
  EXPECT_EQ(lastBodyTo("/api/signup.php").at("renew"), true);
  EXPECT_TRUE(server.mailedCode("ada@example.org").has_value());
  EXPECT_EQ(state().error, std::nullopt);
}

// Each row has its own folder, server and container, because a sign-in leaves traces in all of
// them that would decide the next row.
TEST_F(SignInTest, TheServersWrongFallsBackToTheLocalHashThenConnectsQuietly) {
  struct Case {
    const char* what;
    bool serverKnowsAnotherPassword;
    std::optional<std::string> tokenAfterwards;
  };
  const Case cases[] = {
      // Registration is refused and the login is wrong again: nothing is reported.
      {"server holds the e-mail under another password", true, std::nullopt},
      // The server never heard of the account: the background registration connects it.
      {"server lacks the account", false, "token-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDataFolder folder;
    FakeSyncServer fake;
    testing::LinkedContainer own;
    own.override(serviceSettingsProvider, [&](Ref&) {
      return ServiceSettings{.baseAddress = fake.address(), .syncLimits = {.request = 300ms, .health = 300ms}};
    });
    // Borrowed from the fixture's store, so these rows hash in one round as well and add to the
    // same count.
    const PasswordHashing hashing = store().hashing();
    own.override(accountStoreProvider, [&](Ref&) { return AccountStore(folder.path(), hashing); });
    AuthController& auth = authController(own);
    ASSERT_TRUE(QTest::qWaitFor([&] { return own.read(authStateProvider).status == AuthStatus::signedOut; }, 5000));
    const Account known = createLocalAccount(own.read(accountStoreProvider), "ada@example.org", "Ada", kPassword, true);
    own.read(accountStoreProvider).markEmailConfirmed(known.id());
    if (c.serverKnowsAnotherPassword) fake.addServerAccount("ada@example.org", kOtherPassword, "Ada");

    // Capitals in the address must still find the entry stored in lower case.
    EXPECT_TRUE(waitForTask(auth.signIn("ADA@example.org", kPassword, true)));
    const AuthState& after = own.read(authStateProvider);
    EXPECT_EQ(after.status, AuthStatus::signedIn);
    EXPECT_EQ(after.error, std::nullopt);
    EXPECT_FALSE(after.busy);
    EXPECT_EQ(openProfileId(), known.id());
    // The quiet registration sends an empty terms version, whereas a sign-up sends "1.1".
    EXPECT_EQ(Json::parse(fake.requestsTo("/sync/auth/register").at(0).body).at("termsVersion"), "");
    // Under another password the order is login, refused registration, login again, which makes 2.
    // Where the server lacks the account, the registration succeeds after the first login, which
    // makes 1.
    EXPECT_EQ(fake.requestsTo("/sync/auth/login").size(), c.serverKnowsAnotherPassword ? 2u : 1u);
    EXPECT_EQ(readText(*uiStateBox(), kSyncTokenKey), c.tokenAfterwards);
    const Json stored = Json::parse(testing::readFile(folder.path() + "/session.json"));
    // The session file exists either way, but verifiedAt is written only if the server accepted
    // the account. Without it the next offline start would ask for a sign-in.
    EXPECT_EQ(stored.contains("verifiedAt"), c.tokenAfterwards.has_value());
    closeProfileStorage();
  }
}

TEST_F(SignInTest, RefusedSignInsShowTheirTextAndEndNotBusy) {
  localAccount("known@example.org", true);
  struct Case {
    const char* what;
    std::string identifier;
    // A route once set stays set, so the order of the rows matters: the first needs the fake's own
    // answer, and the last replaces the 503 with its 200.
    std::optional<FakeSyncServer::Route> loginAnswer;
    std::string error;
    std::size_t loginRequests;
    int hashes;
  };
  const Case cases[] = {
      {"wrong for an e-mail unknown here", "nobody@example.org", std::nullopt, "Wrong email or password", 1, 0},
      {"another refusal", "known@example.org",
       FakeSyncServer::Route{.status = 503, .body = R"({"error":"Database is down"})"}, "Database is down", 1, 0},
      {"a name is checked locally only", "Local known", std::nullopt, "Wrong email or password.", 0, 1},
      {"an answer without a token", "known@example.org", FakeSyncServer::Route{.status = 200, .body = R"({"ok":true})"},
       "Unerwarteter Fehler: The server's answer holds no session token or no account.", 1, 0},
  };
  const std::string accountsBefore = accountsOnDisk().dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake keeps its requests across the rows, so each row is measured by the difference.
    const std::size_t loginsBefore = requestsTo("/sync/auth/login");
    const std::size_t healthBefore = requestsTo("/sync/health");
    if (c.loginAnswer) server.on("POST", "/sync/auth/login") = *c.loginAnswer;
    hashes = 0;
    EXPECT_FALSE(waitForTask(controller().signIn(c.identifier, kPassword, true)));
    EXPECT_EQ(state().status, AuthStatus::signedOut);
    EXPECT_EQ(state().error, c.error);
    EXPECT_FALSE(state().busy);
    // One health check comes first in each row, even for the name that is never sent to the
    // server.
    EXPECT_EQ(requestsTo("/sync/health"), healthBefore + 1);
    EXPECT_EQ(requestsTo("/sync/auth/login"), loginsBefore + c.loginRequests);
    EXPECT_EQ(hashes, c.hashes);
  }
  EXPECT_EQ(accountsOnDisk().dump(), accountsBefore);
  EXPECT_FALSE(sessionFileExists());
  EXPECT_EQ(openProfileId(), std::nullopt);
}

TEST_F(SignInTest, WithoutTheServerNobodySignsIn) {
  localAccount("known@example.org", true);
  server.on("GET", "/sync/health").status = 503;
  // localAccount has already hashed once, which would hide whether the sign-in did.
  hashes = 0;
  EXPECT_FALSE(waitForTask(controller().signIn("known@example.org", kPassword, true)));
  EXPECT_EQ(state().error, "No connection. Signing in needs the internet.");
  EXPECT_FALSE(state().busy);
  // The password would be right for this entry, but without the server the local hash is not even
  // tried.
  EXPECT_EQ(hashes, 0);
  EXPECT_EQ(requestsTo("/sync/auth/login"), 0u);
}

TEST_F(SignInTest, SignUpWithoutStayingSignedInThenTheMailedCodeSignsIn) {
  // As with signIn, true means accepted: the account exists but still waits for its code.
  EXPECT_TRUE(waitForTask(controller().signUp(" Grace@Example.org ", "Grace", kPassword, false)));
  EXPECT_EQ(state().status, AuthStatus::needsEmailConfirmation);
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_FALSE(state().busy);
  EXPECT_FALSE(sessionFileExists());
  // The sync server gets the address as typed, with its spaces and capitals, while the code
  // service below gets it trimmed and in lower case.
  EXPECT_EQ(lastBodyTo("/sync/auth/register"),
            Json({{"name", "Grace"}, {"email", " Grace@Example.org "}, {"password", kPassword}, {"termsVersion", "1.1"}}));
  EXPECT_EQ(lastBodyTo("/api/signup.php"), Json({{"email", "grace@example.org"}, {"name", "Grace"}, {"renew", true}}));
  EXPECT_EQ(openProfileId(), std::nullopt);

  const std::string code = server.mailedCode("grace@example.org").value();
  // The mailed code could itself be "000000"; then "111111" is used, so the guess is wrong in each
  // case.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  EXPECT_EQ(waitForTask(controller().verifyEmailCode(wrong)), "That code is not right. 2 tries left.");
  EXPECT_EQ(state().status, AuthStatus::needsEmailConfirmation);
  // A wrong code is reported twice, as the return value and in the state, and the account stays at
  // the same step for another try.
  EXPECT_EQ(state().error, "That code is not right. 2 tries left.");
  EXPECT_FALSE(state().busy);

  EXPECT_EQ(waitForTask(controller().verifyEmailCode(code)), std::nullopt);
  EXPECT_EQ(state().status, AuthStatus::signedIn);
  EXPECT_TRUE(state().account->emailConfirmed());
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_EQ(accountsOnDisk().at(0).at("emailConfirmed"), true);
  EXPECT_EQ(openProfileId(), state().account->id());
  // The session adopted before any profile was open is not kept.
  EXPECT_EQ(profileToken(), std::nullopt);
  // The choice not to stay signed in, made at sign-up, still holds after the code step.
  EXPECT_FALSE(sessionFileExists());
}

TEST_F(SignInTest, SignUpWithAnEmailTheServerHoldsUnderAnotherPasswordKeepsTheLocalAccount) {
  server.addServerAccount("grace@example.org", kOtherPassword, "Someone");
  EXPECT_TRUE(waitForTask(controller().signUp("grace@example.org", "Grace", kPassword, true)));
  EXPECT_EQ(state().status, AuthStatus::needsEmailConfirmation);
  // The refused registration is followed by a login with the same password, and only when that
  // fails too is this text shown. The sign-up itself goes on locally.
  EXPECT_EQ(state().error,
            "This email already belongs to another account on the server. Use a different one or sign in instead.");
  EXPECT_EQ(accountsOnDisk().size(), 1u);
  EXPECT_TRUE(session().is_object());
  // The user wanted to stay signed in, so the file is there, but the server never accepted the
  // account and no verification time is noted.
  EXPECT_FALSE(session().contains("verifiedAt"));
  EXPECT_EQ(requestsTo("/api/signup.php"), 1u);
  EXPECT_THAT(log(), HasSubstr("INFO  Server-Anmeldung abgelehnt: Wrong email or password"));
}

TEST_F(SignInTest, SignUpWithoutTheSyncServerStillAsksForTheCode) {
  // Takes away the sync server only. The code service answers under another path of the same fake,
  // so the code can still be mailed.
  server.on("GET", "/sync/health").status = 503;
  EXPECT_TRUE(waitForTask(controller().signUp("grace@example.org", "Grace", kPassword, true)));
  EXPECT_EQ(state().status, AuthStatus::needsEmailConfirmation);
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_EQ(requestsTo("/sync/auth/register"), 0u);
  EXPECT_TRUE(server.mailedCode("grace@example.org").has_value());
}

TEST_F(SignInTest, ARuleOfSignUpShowsAndNothingIsAskedOfTheServers) {
  // The domain has no dot, which the local rule rejects before a request goes out.
  EXPECT_FALSE(waitForTask(controller().signUp("grace@example", "Grace", kPassword, true)));
  EXPECT_EQ(state().error, "Please enter a valid email address.");
  EXPECT_FALSE(state().busy);
  EXPECT_EQ(state().status, AuthStatus::signedOut);
  // Both counts are unsigned, so the sum is 0 only if each of them is.
  EXPECT_EQ(requestsTo("/sync/auth/register") + requestsTo("/api/signup.php"), 0u);
}

TEST_F(SignInTest, SendAgainAsksWithoutRenewAndLeavesTheStateAlone) {
  // Before a sign-up there is no account waiting for a code, so both calls return at once and
  // leave the state signed out.
  EXPECT_EQ(waitForTask(controller().resendEmailCode()), "Not signed in.");
  EXPECT_EQ(waitForTask(controller().verifyEmailCode("123456")), "Not signed in.");
  EXPECT_EQ(state().status, AuthStatus::signedOut);

  server.on("GET", "/sync/health").status = 503;
  waitForTask(controller().signUp("grace@example.org", "Grace", kPassword, true));
  EXPECT_EQ(waitForTask(controller().resendEmailCode()), std::nullopt);
  // Sending again asks with renew false, while sign-up and sign-in ask with true.
  EXPECT_EQ(lastBodyTo("/api/signup.php").at("renew"), false);

  server.on("POST", "/api/signup.php") = {.status = 400, .body = R"({"ok":false,"error":"mail_failed"})"};
  EXPECT_EQ(waitForTask(controller().resendEmailCode()), "We could not send the email. Please try again in a moment.");
  // Unlike a wrong code, a failed resend is told only through the return value; the state keeps no
  // error.
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_EQ(state().status, AuthStatus::needsEmailConfirmation);
}

TEST_F(SignInTest, AProfileThatCannotOpenAfterTheCodeEndsInAnErrorNotBusy) {
  server.on("GET", "/sync/health").status = 503;
  waitForTask(controller().signUp("grace@example.org", "Grace", kPassword, true));
  // Read while the account waits for its code: its profile has not been opened yet, so the path
  // can still be blocked.
  const std::string id = state().account->id();
  // A plain file where the profile folder belongs makes the open fail.
  createFolders(fs::path(profileFolderPath(id)).parent_path().string());
  testing::writeFile(profileFolderPath(id), "in the way");

  const std::optional<std::string> result = waitForTask(controller().verifyEmailCode(*server.mailedCode("grace@example.org")));
  ASSERT_TRUE(result.has_value());
  EXPECT_THAT(*result, StartsWith("Unerwarteter Fehler: "));
  // The exception is turned into one text for both caller and state, and busy is cleared, so the
  // screen can be used again.
  EXPECT_EQ(state().error, result);
  EXPECT_FALSE(state().busy);
  EXPECT_EQ(state().status, AuthStatus::needsEmailConfirmation);
  // The confirmation is written before the profile opens and survives the failure, so the account
  // on disk is ahead of the state shown.
  EXPECT_EQ(accountsOnDisk().at(0).at("emailConfirmed"), true);
}

TEST_F(SignInTest, ConnectProfileLogsInOrRegistersAndReportsTheLoginsRefusal) {
  EXPECT_EQ(waitForTask(controller().connectProfile(kPassword)), "Not signed in.");

  // Signed in locally while the server was away, then the server holds another password.
  const Account known = localAccount("ada@example.org", true);
  server.addServerAccount("ada@example.org", kOtherPassword, "Ada");
  // The 401 leads to the local hash, and the quiet registration fails because the server already
  // has the address. Ada ends up signed in without a token.
  server.on("POST", "/sync/auth/login") = {.status = 401, .body = R"({"error":"Wrong email or password"})"};
  EXPECT_TRUE(waitForTask(controller().signIn("ada@example.org", kPassword, true)));
  // A text of its own for the login, so the next check can tell its refusal from the
  // registration's.
  server.on("POST", "/sync/auth/login") = {.status = 401, .body = R"({"error":"Password is wrong"})"};
  EXPECT_EQ(waitForTask(controller().connectProfile(kPassword)), "Password is wrong");
  EXPECT_EQ(profileToken(), std::nullopt);

  server.on("GET", "/sync/health").status = 503;
  // An unreachable server is reported before any login, and the profile stays open without a
  // session.
  EXPECT_EQ(waitForTask(controller().connectProfile(kPassword)), "No server reachable.");
  server.on("GET", "/sync/health").status = 200;

  // With the server's password the login connects; this computer's password stays the one set here.
  const std::string hashBefore = accountsOnDisk().at(0).at("hash");
  // This fixed answer accepts whatever password is sent; what counts is that a new token arrives
  // for the same address.
  server.on("POST", "/sync/auth/login") = {
      .status = 200, .body = R"({"token":"token-9","user":{"name":"Ada","email":"ada@example.org"}})"};
  EXPECT_EQ(waitForTask(controller().connectProfile(kOtherPassword)), std::nullopt);
  EXPECT_EQ(profileToken(), "token-9");
  // The password that connected differs from the local one, so a rewritten hash would lock out the
  // password set on this computer.
  EXPECT_EQ(accountsOnDisk().at(0).at("hash"), hashBefore);
  EXPECT_TRUE(session().contains("verifiedAt"));
  // Connecting adds a session to the open profile; it does not switch to another one.
  EXPECT_EQ(openProfileId(), known.id());
}

}  // namespace
}  // namespace velmora

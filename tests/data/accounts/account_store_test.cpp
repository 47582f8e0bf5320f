/*
 * Drives the account store against a temporary folder and judges it by the raw accounts.json and
 * session.json it leaves there. Most tests first put a file in place by hand, call the store, then
 * parse the file again, so what is on disk is checked apart from what the store returns. The two
 * files are tied by the account id: the session names a user, and the account is looked up in the
 * list. The last tests cover the temporary file through which a new list passes.
 */
#include "app/data/accounts/account_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data/password/auth_error.h"
#include "app/data/password/base64.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using velmora::testing::readFile;
using velmora::testing::writeFile;

// One round instead of 150000: the store's use of the hash is what is checked here.
std::string quickHash(std::string_view password, std::string_view salt) {
  // The salt arrives as base64 text and is decoded first, so the hash runs over the raw salt
  // bytes. Tests call this again with the stored salt to work out the hash they expect.
  return encodeBase64(pbkdf2HmacSha256(password, decodeBase64(salt), 1, kPasswordHashBytes));
}

std::int64_t nowMicroseconds() { return DateTime::now().microsecondsSinceEpoch(); }

// An ordered_json object keeps its keys in file order, so comparing this list with ElementsAre
// checks the order of the keys as well as their presence.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// The mask drops the file type bits and leaves the permission bits, to be compared with values
// such as 0600. If stat fails, the test is marked failed and 0 comes back.
unsigned modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777u;
}

// Builds a list entry as it stands on disk, with the keys in the order the store writes them. Salt
// and hash are fixed texts that belong to no password, so a changed salt shows that the entry was
// hashed anew.
Json entry(std::string id, std::string name, std::string email, bool confirmed) {
  return Json{{"id", id},           {"name", name},     {"email", email},
              {"createdAt", "2024-03-01T09:00:00.000"}, {"emailConfirmed", confirmed},
              {"salt", "b2xk"},     {"hash", "b2xk"},   {"iterations", 150000}};
}

class AccountStoreTest : public velmora::testing::TempDataFolderTest {
 protected:
  std::string path(const char* name) const { return dataFolder.path() + "/" + name; }
  void writeAccounts(const Json& list) const { writeFile(path("accounts.json"), list.dump()); }
  Json accountsOnDisk() const { return Json::parse(readFile(path("accounts.json"))); }
  Json sessionOnDisk() const { return Json::parse(readFile(path("session.json"))); }
  bool exists(const char* name) const { return std::filesystem::exists(path(name)); }

  // The base class is constructed before this member, so dataFolder can be used here. Just the
  // hash is replaced by the quick one; salts still come from newPasswordSalt.
  AccountStore store{dataFolder.path(), PasswordHashing{.newSalt = newPasswordSalt, .hash = quickHash}};
};

TEST_F(AccountStoreTest, FilesAreTheDataFolderFollowedBySlashAndName) {
  const AccountStore onThisRun;  // VELMORA_DATA_DIR names the temporary folder
  EXPECT_EQ(onThisRun.dataFolder(), dataFolder.path());
  EXPECT_EQ(onThisRun.sessionFilePath(), dataFolder.path() + "/session.json");
  EXPECT_EQ(onThisRun.accountsFilePath(), dataFolder.path() + "/accounts.json");
  EXPECT_EQ(onThisRun.temporaryAccountsFilePath(), dataFolder.path() + "/accounts.json.tmp");
}

TEST_F(AccountStoreTest, FirstUpsertCreatesTheFileWithOneConfirmedEntryAndTheSession) {
  EXPECT_TRUE(store.listAccounts().empty());
  EXPECT_TRUE(store.readAccountsFile().empty());

  const std::int64_t before = nowMicroseconds();
  // The email is trimmed and lower-cased, the name merely trimmed. With the last argument left out
  // the account counts as confirmed and is signed in at once; the tests that pass false expect no
  // session file.
  const Account account = store.upsertAccountWithPassword(" Anna@Example.ORG\t", "  Anna B ", "pass word");
  const std::int64_t after = nowMicroseconds();

  // The id is the creation time in microseconds written as text, so it must lie between the two
  // clock readings taken around the call.
  EXPECT_GE(std::stoll(account.id()), before);
  EXPECT_LE(std::stoll(account.id()), after);
  EXPECT_EQ(account.id(), std::to_string(account.createdAt().microsecondsSinceEpoch()));
  EXPECT_EQ(account.name(), "Anna B");
  EXPECT_EQ(account.email(), "anna@example.org");
  EXPECT_TRUE(account.emailConfirmed());

  const Json list = accountsOnDisk();
  ASSERT_EQ(list.size(), 1u);
  const Json& stored = list[0];
  EXPECT_THAT(keysOf(stored), ElementsAre("id", "name", "email", "createdAt", "emailConfirmed", "salt",
                                          "hash", "iterations"));
  EXPECT_EQ(stored["id"], account.id());
  EXPECT_EQ(stored["createdAt"], account.createdAt().toIsoString());
  EXPECT_EQ(stored["emailConfirmed"], true);
  const std::string salt = stored["salt"];
  EXPECT_EQ(decodeBase64(salt).size(), 16u);
  EXPECT_EQ(stored["hash"], quickHash("pass word", salt));
  // The entry records the regular number of rounds even though the injected hash runs one.
  EXPECT_EQ(stored["iterations"], 150000);

  const Json session = sessionOnDisk();
  EXPECT_THAT(keysOf(session), ElementsAre("userId", "since"));
  EXPECT_EQ(session["userId"], account.id());
  const std::optional<Account> signedIn = store.currentSessionAccount();
  ASSERT_TRUE(signedIn);
  EXPECT_EQ(signedIn->fields().name, "Anna B");

  EXPECT_EQ(modeOf(path("accounts.json")), 0600u);
  EXPECT_EQ(modeOf(path("session.json")), 0600u);
  EXPECT_FALSE(exists("accounts.json.tmp"));
}

TEST_F(AccountStoreTest, ANewAccountWithABlankNameIsNamedByItsEmail) {
  // The second name is blank only if the trim also takes the no-break space, C2 A0 in UTF-8. The
  // same text sits inside the email, where trimming the ends does not reach it, so the two passes
  // give different emails and thus two accounts.
  for (const char* name : {"", " \t\xC2\xA0 "}) {
    const Account account = store.upsertAccountWithPassword(std::string(" Bea") + name + "@X.org ",
                                                            name, "password", false);
    EXPECT_EQ(account.name(), account.email()) << "name '" << name << "'";
  }
  EXPECT_EQ(store.readAccountsFile().size(), 2u);
  EXPECT_FALSE(exists("session.json"));
}

TEST_F(AccountStoreTest, UpsertOfAKnownEmailRehashesThatEntryAndKeepsTheRest) {
  // The stored email has capitals, so the match has to ignore case on both sides. The extra key
  // and the old round count show what an update keeps and what it replaces.
  Json anna = entry("2", "Anna", "Anna@Example.org", false);
  anna["legacy"] = "kept";
  anna["iterations"] = 1000;
  writeAccounts(Json::array({entry("1", "Bea", "bea@example.org", true), anna}));
  const Json bea = accountsOnDisk()[0];

  // A blank name means "leave the name alone" for a known email, whereas a new account would be
  // named by its email.
  const Account kept = store.upsertAccountWithPassword("  ANNA@example.ORG ", " ", "new password", false);
  EXPECT_EQ(kept.id(), "2");
  EXPECT_EQ(kept.name(), "Anna");
  EXPECT_EQ(kept.email(), "Anna@Example.org");  // the stored spelling stays
  EXPECT_FALSE(kept.emailConfirmed());
  EXPECT_FALSE(exists("session.json"));

  Json list = accountsOnDisk();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], bea);
  // Values are replaced at their old position, so the unknown key stays last.
  EXPECT_THAT(keysOf(list[1]), ElementsAre("id", "name", "email", "createdAt", "emailConfirmed", "salt",
                                           "hash", "iterations", "legacy"));
  EXPECT_EQ(list[1]["createdAt"], "2024-03-01T09:00:00.000");
  EXPECT_EQ(list[1]["legacy"], "kept");
  EXPECT_EQ(list[1]["iterations"], 150000);
  const std::string firstSalt = list[1]["salt"];
  EXPECT_NE(firstSalt, "b2xk");
  EXPECT_EQ(list[1]["hash"], quickHash("new password", firstSalt));

  // This call leaves out the last argument, so it also signs in the account it updates: the
  // session checked below names id 2.
  const Account renamed = store.upsertAccountWithPassword("anna@example.org", "  Anna Berg ", "new password");
  EXPECT_EQ(renamed.name(), "Anna Berg");
  list = accountsOnDisk();
  EXPECT_EQ(list[1]["name"], "Anna Berg");
  EXPECT_NE(list[1]["salt"], firstSalt);  // every new hash gets a new salt
  EXPECT_EQ(sessionOnDisk()["userId"], "2");
}

// The entry is found by its email but lacks the creation time an account needs. The failure has to
// come before the first write, or the list or the session would already have changed.
TEST_F(AccountStoreTest, UpsertOfAnEntryThatIsNoAccountFailsWithoutWriting) {
  Json broken = entry("1", "Anna", "anna@example.org", true);
  broken.erase("createdAt");
  writeAccounts(Json::array({broken}));
  const std::string before = readFile(path("accounts.json"));
  EXPECT_ANY_THROW(store.upsertAccountWithPassword("anna@example.org", "Anna", "password"));
  EXPECT_EQ(readFile(path("accounts.json")), before);
  EXPECT_FALSE(exists("session.json"));
}

// Plain byte order would put "Zed" ahead of "bea", since capitals sort before small letters.
// Comparing lower-cased names gives anton, bea, carl, zed, while the names returned keep their
// spelling.
TEST_F(AccountStoreTest, AccountsAreListedByLowerCasedName) {
  writeAccounts(Json::array({entry("1", "bea", "b@x.org", true), entry("2", "Zed", "z@x.org", true),
                             entry("3", "Anton", "a@x.org", true), entry("4", "carl", "c@x.org", true)}));
  std::vector<std::string> names;
  for (const Account& account : store.listAccounts()) names.push_back(account.name());
  EXPECT_THAT(names, ElementsAre("Anton", "bea", "carl", "Zed"));
}

TEST_F(AccountStoreTest, ACorruptAccountsFileIsReportedAndKeptAsItIs) {
  // An empty file counts as corrupt, unlike a missing one, which reads as an empty list. The
  // others are a list cut short, plain text, bytes that are not UTF-8, and two documents in one
  // file.
  for (const std::string corrupt : {"", "[{\"id\": \"1\",", "not json", "\xFF\xFE[]", "[] []"}) {
    writeFile(path("accounts.json"), corrupt);
    // With a session that names a user, the lookup below gets as far as the corrupt list. It must
    // answer with no account there, where the other calls throw.
    store.writeSessionFile("1");
    // Runs one call and compares the message of its AuthError. An error of another type is not
    // caught here and fails the test.
    const auto expectAuthError = [&](const char* call, const std::function<void()>& body) {
      try {
        body();
        ADD_FAILURE() << call << " did not throw for '" << corrupt << "'";
      } catch (const AuthError& error) {
        EXPECT_EQ(error.message(), "Could not read your accounts.") << call;
      }
    };
    expectAuthError("readAccountsFile", [&] { store.readAccountsFile(); });
    expectAuthError("listAccounts", [&] { store.listAccounts(); });
    expectAuthError("upsert", [&] { store.upsertAccountWithPassword("a@x.org", "A", "password"); });
    expectAuthError("markEmailConfirmed", [&] { store.markEmailConfirmed("1"); });
    EXPECT_FALSE(store.currentSessionAccount()) << corrupt;
    EXPECT_EQ(readFile(path("accounts.json")), corrupt);
    EXPECT_FALSE(exists("accounts.json.tmp"));
  }
}

// These texts parse, so they are not reported as corrupt: the wrong shape, of the whole or of one
// element, raises a different error type. The session lookup turns that into "no account" as well.
TEST_F(AccountStoreTest, JsonThatIsNoListOfObjectsFailsWithAnotherError) {
  for (const std::string shape : {"{}", "\"accounts\"", "null", "[1]", "[{}, []]"}) {
    writeFile(path("accounts.json"), shape);
    store.writeSessionFile("1");
    try {
      store.readAccountsFile();
      ADD_FAILURE() << "no error for " << shape;
    } catch (const AuthError&) {
      // AuthError is caught ahead of the general handler, which leaves that one with just the
      // errors the test accepts.
      ADD_FAILURE() << "AuthError for " << shape;
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(store.currentSessionAccount()) << shape;
    EXPECT_EQ(readFile(path("accounts.json")), shape);
  }
}

TEST_F(AccountStoreTest, SessionAccountIsTheStoredAccountThatTheSessionNames) {
  Json broken = entry("3", "Carl", "carl@x.org", true);
  broken.erase("createdAt");
  writeAccounts(Json::array({entry("1", "Bea", "bea@x.org", true), entry("2", "Anna", "anna@x.org", false), broken}));

  EXPECT_FALSE(store.currentSessionAccount());  // no session file
  // The number 2 must not match the id "2", as ids are compared as text. The last two name an id
  // that is not in the list and an entry that cannot be read as an account.
  for (const std::string session : {"", "not json", "[\"2\"]", R"({"userId": 2})", R"({"userId": null})",
                                    R"({"since": "2024-03-01T09:00:00.000"})", R"({"userId": "999"})",
                                    R"({"userId": "3"})"}) {
    writeFile(path("session.json"), session);
    EXPECT_FALSE(store.currentSessionAccount()) << session;
  }
  // The lookup goes by userId alone: a "since" that is no date does not end the session.
  writeFile(path("session.json"), R"({"userId": "2", "since": "whenever"})");
  const std::optional<Account> account = store.currentSessionAccount();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->name(), "Anna");
  EXPECT_FALSE(account->emailConfirmed());
}

TEST_F(AccountStoreTest, VerifiedAtIsReadOnlyFromADateTimeText) {
  EXPECT_FALSE(store.readVerifiedAt());  // no session file
  // A missing key, a null, a number and a text that is no date all read as "never verified",
  // without an error.
  for (const std::string session : {"", "garbage", "[]", R"({"userId": "1"})", R"({"verifiedAt": null})",
                                    R"({"verifiedAt": 17})", R"({"verifiedAt": "yesterday"})"}) {
    writeFile(path("session.json"), session);
    EXPECT_FALSE(store.readVerifiedAt()) << session;
  }
  writeFile(path("session.json"), R"({"userId": "1", "verifiedAt": "2024-05-01T10:30:00.123456"})");
  EXPECT_EQ(store.readVerifiedAt(), DateTime::parse("2024-05-01T10:30:00.123456"));
}

TEST_F(AccountStoreTest, SessionFileIsRewrittenInPlaceAndDeletedOnRequest) {
  const std::int64_t before = nowMicroseconds();
  store.writeSessionFile("1");
  Json session = sessionOnDisk();
  EXPECT_THAT(keysOf(session), ElementsAre("userId", "since"));
  const std::optional<DateTime> since = DateTime::parse(session["since"].get<std::string>());
  ASSERT_TRUE(since);
  // The time is written as local time, without a UTC mark, and must parse back as such.
  EXPECT_FALSE(since->isUtc());
  EXPECT_GE(since->microsecondsSinceEpoch(), before);
  // Remembers the inode after the first write, to be compared once the file has been written twice
  // more.
  struct stat first {};
  ASSERT_EQ(::stat(path("session.json").c_str(), &first), 0);

  const DateTime verified = *DateTime::parse("2024-05-01T10:30:00.123");
  // The verified time is an optional argument: the call above left it out and the key was absent,
  // not null.
  store.writeSessionFile("1", verified);
  session = sessionOnDisk();
  EXPECT_THAT(keysOf(session), ElementsAre("userId", "since", "verifiedAt"));
  EXPECT_EQ(session["verifiedAt"], "2024-05-01T10:30:00.123");

  store.saveSessionNow("2");
  session = sessionOnDisk();
  EXPECT_EQ(session["userId"], "2");
  // One clock reading serves for both keys; two readings could differ by microseconds.
  EXPECT_EQ(session["since"], session["verifiedAt"]);
  const std::optional<DateTime> verifiedAt = store.readVerifiedAt();
  ASSERT_TRUE(verifiedAt);
  EXPECT_GE(verifiedAt->microsecondsSinceEpoch(), since->microsecondsSinceEpoch());
  EXPECT_LE(verifiedAt->microsecondsSinceEpoch(), nowMicroseconds());

  struct stat last {};
  ASSERT_EQ(::stat(path("session.json").c_str(), &last), 0);
  EXPECT_EQ(last.st_ino, first.st_ino);  // the same file, not a replacement
  EXPECT_EQ(modeOf(path("session.json")), 0600u);

  store.deleteSessionFile();
  EXPECT_FALSE(exists("session.json"));
  // Deleting a session that is already gone is no error, so signing out twice is allowed.
  EXPECT_NO_THROW(store.deleteSessionFile());
}

TEST_F(AccountStoreTest, WritersCreateAMissingDataFolderOwnerOnly) {
  const std::string nested = dataFolder.path() + "/deeper/data";
  const AccountStore elsewhere(nested);
  // The first write finds neither folder level and has to create both, each with mode 0700. An
  // empty list is written as [] and not as an empty file, which would read as corrupt.
  elsewhere.writeAccountsFile({});
  elsewhere.writeSessionFile("1");
  EXPECT_EQ(readFile(nested + "/accounts.json"), "[]");
  EXPECT_TRUE(std::filesystem::exists(nested + "/session.json"));
  EXPECT_EQ(modeOf(dataFolder.path() + "/deeper"), 0700u);
  EXPECT_EQ(modeOf(nested), 0700u);
}

TEST_F(AccountStoreTest, MarkEmailConfirmedSetsTheFlagOfTheMatchingEntriesOnly) {
  store.markEmailConfirmed("1");  // no file yet: an empty list is written
  EXPECT_EQ(accountsOnDisk(), Json::array());

  writeAccounts(Json::array({entry("1", "Bea", "bea@x.org", false), entry("2", "Anna", "anna@x.org", false)}));
  // Comparing the whole list, with one flag changed by hand, also shows that no other key or entry
  // was touched. An unknown id leaves the content equal.
  Json expected = accountsOnDisk();
  expected[1]["emailConfirmed"] = true;
  store.markEmailConfirmed("2");
  EXPECT_EQ(accountsOnDisk(), expected);
  store.markEmailConfirmed("999");
  EXPECT_EQ(accountsOnDisk(), expected);
}

// A process that dies while the new list goes to disk: RLIMIT_FSIZE kills the child with SIGXFSZ
// inside the write of the file. The old accounts.json must be whole, and the next write must
// replace the half-written leftover.
TEST_F(AccountStoreTest, ACrashWhileTheNewListIsWrittenLeavesTheOldFileWhole) {
  writeAccounts(Json::array({entry("1", "Bea", "bea@x.org", true)}));
  const std::string old = readFile(path("accounts.json"));
  std::vector<Json> longer;
  // Twenty entries come to far more than the 64 bytes the child may write, so the write is bound
  // to be cut off.
  for (int i = 0; i < 20; ++i) longer.push_back(entry(std::to_string(i), "Name", "n@x.org", true));

  // The limits and the death by signal stay in the child, so this process can inspect the files
  // and write without a limit afterwards.
  const int code = velmora::testing::runInChildProcess([&] {
    // With the signal ignored, the write would fail with an error code and the child would live
    // on; the default action kills it in the middle of the write.
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit noCore{0, 0};
    const rlimit small{64, 64};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &small);
    store.writeAccountsFile(longer);
    return 0;
  });
  // A child killed by a signal is reported as 128 plus the signal number, which tells it apart
  // from the plain 0 returned above.
  ASSERT_EQ(code, 128 + SIGXFSZ);
  EXPECT_EQ(readFile(path("accounts.json")), old);
  // The write fills the file up to the limit before the signal comes, so exactly 64 bytes are
  // left, and they lie in the temporary file.
  EXPECT_EQ(readFile(path("accounts.json.tmp")).size(), 64u);
  EXPECT_EQ(store.listAccounts().size(), 1u);

  store.writeAccountsFile(longer);
  EXPECT_EQ(store.readAccountsFile(), longer);
  EXPECT_FALSE(exists("accounts.json.tmp"));
}

// The state after a crash between a complete temporary file and the rename: the leftover is
// never read, and the next write replaces it (owner-only, whatever rights it had).
TEST_F(AccountStoreTest, ALeftoverTemporaryFileIsIgnoredAndReplaced) {
  writeAccounts(Json::array({entry("1", "Bea", "bea@x.org", false)}));
  // The leftover is a complete, valid list with a different account, so a store that read it would
  // show the wrong name below.
  writeFile(path("accounts.json.tmp"), Json::array({entry("9", "Ghost", "ghost@x.org", true)}).dump());
  ::chmod(path("accounts.json.tmp").c_str(), 0644);

  ASSERT_EQ(store.listAccounts().size(), 1u);
  EXPECT_EQ(store.listAccounts()[0].name(), "Bea");
  store.markEmailConfirmed("1");

  const Json list = accountsOnDisk();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["name"], "Bea");
  EXPECT_EQ(list[0]["emailConfirmed"], true);
  EXPECT_FALSE(exists("accounts.json.tmp"));
  // The rename carries the rights of the temporary file over to accounts.json, so 0644 would show
  // up here if the leftover had kept its mode.
  EXPECT_EQ(modeOf(path("accounts.json")), 0600u);
}

}  // namespace
}  // namespace velmora

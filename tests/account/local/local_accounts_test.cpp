// The local sign-in and sign-up over a real accounts.json in a temporary data folder. The store
// hashes in one round and counts its hashes, so the tests are fast and can see the work done.
#include "app/account/local/local_accounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data/password/auth_error.h"
#include "app/data/password/base64.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using testing::readFile;

// Exercises sign-up and password sign-in against an account store that works on real files, and
// judges them by the returned account, the error message, the text of the accounts file and
// whether a session file exists. The store gets the real salt function but a hash of its own,
// which runs one PBKDF2 round and raises a counter. That counter must be set to zero just before
// the call being measured, since creating an account may hash too. The last argument of both
// sign-up and sign-in decides whether a session is kept.
class LocalAccountsTest : public testing::TempDataFolderTest {
 protected:
  std::string accountsText() const { return readFile(dataFolder.path() + "/accounts.json"); }
  bool sessionExists() const { return std::filesystem::exists(store.sessionFilePath()); }
  // Turns the outcome into a text that can be compared: the message of an AuthError, or a marker
  // that equals none of the expected messages when the step succeeds. Exceptions of other types
  // pass through and fail the test.
  std::string authErrorOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const AuthError& error) {
      return error.message();
    }
    return "(no AuthError)";
  }

  int hashes = 0;
  // The lambda holds the fixture's address and counts in its member, so the store must not outlive
  // the fixture. The salt arrives as base64 and is decoded before use; the 32 byte result goes
  // back as base64.
  AccountStore store{dataFolder.path(),
                     PasswordHashing{.newSalt = newPasswordSalt, .hash = [this](std::string_view password,
                                                                                 std::string_view salt) {
                                       ++hashes;
                                       return encodeBase64(pbkdf2HmacSha256(password, decodeBase64(salt), 1, 32));
                                     }}};
};

TEST_F(LocalAccountsTest, SignUpRulesApplyInOrderAndWriteNothing) {
  createLocalAccount(store, "ada@example.org", "Ada Lovelace", "first-password", false);
  const std::string before = accountsText();
  struct Case {
    const char* email;
    const char* name;
    const char* password;
    const char* message;
  };
  // The first row breaks the name, email and password rules together and must report the name,
  // which proves the order. "abcdefé" takes eight bytes in UTF-8 but seven UTF-16 units, so a
  // check on bytes would let it pass. The last two rows match the stored account by name and by
  // email, despite other case and outer blanks.
  const Case cases[] = {
      {"not an address", "  \t ", "short", "Please enter a name."},
      {"bob@example", "Bob", "long enough", "Please enter a valid email address."},
      {"bob@@example.org", "Bob", "long enough", "Please enter a valid email address."},
      {"bob smith@example.org", "Bob", "long enough", "Please enter a valid email address."},
      {"bob@example.org", "Bob", "1234567", "Use at least 8 characters for your password."},
      // é is one UTF-16 unit; the blanks of a password count and are kept.
      {"bob@example.org", "Bob", "abcdefé", "Use at least 8 characters for your password."},
      {"bob@example.org", "  ada LOVELACE ", "long enough", "That name or email is already in use."},
      {"  ADA@Example.org ", "Someone Else", "long enough", "That name or email is already in use."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Asks for a session each time, so the missing session file below shows that a refused sign-up
    // does not leave one.
    EXPECT_EQ(authErrorOf([&] { createLocalAccount(store, c.email, c.name, c.password, true); }), c.message);
  }
  EXPECT_EQ(accountsText(), before);
  EXPECT_FALSE(sessionExists());
}

TEST_F(LocalAccountsTest, ANewAccountIsUnconfirmedAndSignsInByItsEmailInAnyCase) {
  // Seven letters and an emoji (two UTF-16 units) reach eight; the blank at the end is kept.
  const std::string password = "secret\xF0\x9F\x98\x80 ";
  const Account made = createLocalAccount(store, " Grace@Example.ORG ", "  Grace Hopper ", password, false);
  EXPECT_EQ(made.name(), "Grace Hopper");
  EXPECT_EQ(made.email(), "grace@example.org");
  EXPECT_FALSE(made.emailConfirmed());
  EXPECT_GE(made.id().size(), 16u);
  // No character outside the digits is found, so the id is purely numeric.
  EXPECT_EQ(made.id().find_first_not_of("0123456789"), std::string::npos);
  EXPECT_FALSE(sessionExists());

  const Json entry = Json::parse(accountsText()).at(0);
  // The entry carries this number although the injected hash ran a single round: it is written
  // without regard to what the hash function did.
  EXPECT_EQ(entry.at("iterations"), 150000);
  // Padded base64 turns 16 to 18 bytes into 24 characters.
  EXPECT_EQ(entry.at("salt").get<std::string>().size(), 24u);
  EXPECT_EQ(entry.at("emailConfirmed"), false);
  EXPECT_EQ(accountsText().find("secret"), std::string::npos);

  const Account signedIn = checkLocalPassword(store, "  GRACE@example.org\t", password, true);
  EXPECT_EQ(signedIn.id(), made.id());
  EXPECT_TRUE(sessionExists());
  EXPECT_FALSE(Json::parse(readFile(store.sessionFilePath())).contains("verifiedAt"));

  // Signing in without keeping the session also removes the one left by the sign-in before.
  checkLocalPassword(store, "grace@example.org", password, false);
  EXPECT_FALSE(sessionExists());
  // The stored password goes on after "secret" with an emoji and a blank, so a comparison that
  // stopped early or trimmed would accept one of these two attempts.
  EXPECT_EQ(authErrorOf([&] { checkLocalPassword(store, "grace@example.org", "secret", true); }),
            "Wrong email or password.");
  EXPECT_EQ(authErrorOf([&] { checkLocalPassword(store, "grace@example.org", password + "x", true); }),
            "Wrong email or password.");
  EXPECT_FALSE(sessionExists());
}

// "ada" is the name of the account and the password is right for it, so the refusal shows that
// names do not work as identifiers. An unknown identifier still costs one hash, as many as the
// successful sign-in at the end, so the work done does not tell whether an account exists.
TEST_F(LocalAccountsTest, AnUnknownEmailOrANameCostsOneHashAndFailsAlike) {
  createLocalAccount(store, "ada@example.org", "ada", "long enough", false);
  for (const char* identifier : {"ada", "nobody@example.org"}) {
    SCOPED_TRACE(identifier);
    hashes = 0;
    EXPECT_EQ(authErrorOf([&] { checkLocalPassword(store, identifier, "long enough", true); }),
              "Wrong email or password.");
    EXPECT_EQ(hashes, 1);
  }
  hashes = 0;
  EXPECT_NO_THROW(checkLocalPassword(store, "ada@example.org", "long enough", false));
  EXPECT_EQ(hashes, 1);
  EXPECT_FALSE(sessionExists());
}

TEST_F(LocalAccountsTest, AnEntryWithoutSaltOrHashIsNoWrongPassword) {
  // The entry has a hash but no salt, so there is nothing to compare the password with.
  store.writeAccountsFile({Json{{"id", "1"}, {"name", "Ada"}, {"email", "ada@example.org"}, {"hash", "x"}}});
  EXPECT_THROW(
      {
        try {
          // The inner catch takes an AuthError out before EXPECT_THROW sees it. The test then
          // passes just for a different std::exception, which keeps a damaged entry apart from a
          // mistyped password.
          checkLocalPassword(store, "ada@example.org", "long enough", true);
        } catch (const AuthError&) {
          ADD_FAILURE() << "reported as a wrong password";
        }
      },
      std::exception);
  EXPECT_FALSE(sessionExists());
}

// The unequal pairs differ in the last character, in the first, and in length, where one text is
// the start of the other or empty.
TEST(SameTextInConstantTime, ComparesWholeTexts) {
  EXPECT_TRUE(sameTextInConstantTime("abc", "abc"));
  EXPECT_TRUE(sameTextInConstantTime("", ""));
  EXPECT_FALSE(sameTextInConstantTime("abc", "abd"));
  EXPECT_FALSE(sameTextInConstantTime("abc", "xbc"));
  EXPECT_FALSE(sameTextInConstantTime("abc", "abcd"));
  EXPECT_FALSE(sameTextInConstantTime("abc", ""));
}

}  // namespace
}  // namespace velmora

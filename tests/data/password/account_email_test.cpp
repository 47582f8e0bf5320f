/*
 * Checks how an account email is brought into one form and how a stored JSON entry is compared
 * with it.
 */
#include "app/data/password/account_email.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

TEST(AccountEmail, NormalizesByTrimmingAndLowerCasing) {
  EXPECT_EQ(normalizeAccountEmail("  Anna.B@Example.ORG \t"), "anna.b@example.org");
  // The no-break space in front and the ideographic space behind are trimmed, and Ö (C3 96)
  // becomes ö (C3 B6), so both steps work on Unicode characters, not on ASCII alone.
  EXPECT_EQ(normalizeAccountEmail("\xC2\xA0J\xC3\x96RG@M\xC3\x9CLLER.de\xE3\x80\x80"),
            "j\xC3\xB6rg@m\xC3\xBCller.de");
}

TEST(AccountEmail, MatchesOnlyATextEmailThatLowerCasesToTheGivenOne) {
  struct Case {
    Json entry;
    bool matches;
  };
  const Case cases[] = {
      {Json{{"email", "anna@example.org"}}, true},
      {Json{{"email", "Anna@EXAMPLE.org"}}, true},
      {Json{{"email", " anna@example.org"}}, false},  // stored addresses are not trimmed
      {Json{{"email", "bea@example.org"}}, false},
      {Json{{"name", "anna@example.org"}}, false},
      {Json{{"email", nullptr}}, false},
      {Json{{"email", 42}}, false},
      {Json::array({"anna@example.org"}), false},
  };
  for (const Case& c : cases) {
    // The given email is already in lower case; only the stored side is folded.
    EXPECT_EQ(matchesAccountEmail(c.entry, "anna@example.org"), c.matches) << c.entry.dump();
  }
}

}  // namespace
}  // namespace velmora

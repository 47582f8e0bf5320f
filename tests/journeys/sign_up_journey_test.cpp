// A new user signs up on a fresh data folder, confirms the mailed code and reaches the first page.
#include <gtest/gtest.h>

#include "app/data/accounts/account_store.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

class SignUpJourney : public Journey {};

TEST_F(SignUpJourney, CreatesAConfirmedAccountThatStaysSignedInAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  const AccountStore accounts(dataFolderPath());
  const std::vector<Account> listed = accounts.listAccounts();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].email(), kEmail);
  EXPECT_EQ(listed[0].name(), "Mara");
  EXPECT_TRUE(listed[0].emailConfirmed());
  ASSERT_TRUE(accounts.currentSessionAccount().has_value());
  EXPECT_EQ(accounts.currentSessionAccount()->id(), listed[0].id());

  // Started again, the program skips the form and opens the signed-in frame.
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QImage again = waitForScreen([&](const QImage& image) { return signedInFrameOnScreen(image); }, 5000);
  grab("sign_up_restart");
  EXPECT_FALSE(again.isNull()) << "the start after a sign-up shows the form again";
}

}  // namespace
}  // namespace velmora::testing

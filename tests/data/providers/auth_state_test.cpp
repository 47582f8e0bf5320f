/*
 * Checks how copyWith merges a change into an authentication state.
 */
#include "app/data/providers/auth_state.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

Account account(const std::string& id) {
  return Account({.id = id, .name = id, .email = "", .createdAt = DateTime::now(), .emailConfirmed = true});
}

TEST(AuthStateTest, CopyWithKeepsWhatIsNotGivenAndAlwaysTheProfileToSetAside) {
  const AuthState failed{.status = AuthStatus::failed, .error = "broken", .setAsideProfileId = "p1"};

  // Only busy is given, so status, error and profile must come from the old state.
  const AuthState busy = failed.copyWith({.busy = true});
  EXPECT_EQ(busy.status, AuthStatus::failed);
  EXPECT_TRUE(busy.busy);
  EXPECT_EQ(busy.error, "broken");
  EXPECT_EQ(busy.setAsideProfileId, "p1");

  // A given error replaces the old one.
  const AuthState retold = failed.copyWith({.error = "again"});
  EXPECT_EQ(retold.error, "again");
  // clearError wins over a given error.
  const AuthState cleared = failed.copyWith({.account = account("a"), .error = "x", .clearError = true});
  EXPECT_EQ(cleared.error, std::nullopt);
  EXPECT_EQ(cleared.account->id(), "a");
  EXPECT_EQ(cleared.setAsideProfileId, "p1");
}

}  // namespace
}  // namespace velmora

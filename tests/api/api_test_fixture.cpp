/*
 * Runs the HTTP API over an open test profile. The profile is opened before the server starts and
 * closed after it stops, so no request meets storage that is half set up. The client is created
 * last, since the port is known only from the running server.
 */
#include "tests/api/api_test_fixture.h"

#include "app/data/providers/auth_state.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/records/space.h"

namespace velmora::testing {

void ApiTest::SetUp() {
  ProfileTest::SetUp();
  startHttpApi(server);
  ASSERT_TRUE(server.isRunning());
  client.emplace(server.port());
}

void ApiTest::TearDown() {
  stopHttpApi(server);
  ProfileTest::TearDown();
}

// The account and the member share one e-mail, which ties the signed-in person to the role in the
// team. The space is stored and reloaded before it can be selected, so the selection finds it in
// the list.
void ApiTest::joinTeamAs(const std::string& role, const std::string& currentSpaceId) {
  const Account account(Account::Fields{.id = kProfile, .name = "Vera", .email = "vera@example.com",
                                        .createdAt = DateTime::now(), .emailConfirmed = true});
  const SpaceMember member(SpaceMember::Fields{.id = "u-vera", .name = "Vera", .email = "vera@example.com",
                                               .role = role, .pending = false, .avatar = std::nullopt});
  spacesBox().put(Space(Space::Fields{.id = "team", .name = "Team", .createdAt = DateTime::now(), .members = {member}}));
  container.notifier(spacesProvider).reloadSpaces();
  container.notifier(authStateProvider).set(AuthState{.status = AuthStatus::signedIn, .account = account});
  container.notifier(currentSpaceIdProvider).selectSpace(currentSpaceId);
}

}  // namespace velmora::testing

#pragma once

#include <optional>
#include <string>

#include "app/api/local_api_server.h"
#include "app/core/state_container.h"
#include "tests/api/api_client.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora::testing {

// A running local API on a free port over a real temporary profile, with a client.
class ApiTest : public ProfileTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The signed-in account becomes a viewer of the team space "team", which is made current.
  void becomeViewer() { joinTeamAs("viewer", "team"); }
  // The signed-in account holds the role in the team space "team"; the other space named is
  // made current ("personal" exists from the start).
  void joinTeamAs(const std::string& role, const std::string& currentSpaceId);

  StateContainer container;
  LocalApiServer server{container, 0};
  std::optional<ApiClient> client;
};

}  // namespace velmora::testing

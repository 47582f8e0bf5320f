/*
 * Overrides the profile connector's provider with an adapter that passes a connect request on to
 * the sign-in controller, so the callers need only the connector interface.
 */
#include "app/account/auth/controller/account_links.h"

#include <memory>
#include <utility>

#include "app/account/auth/controller/auth_controller.h"
#include "app/model/session/profile_connector.h"

namespace velmora {

namespace {

class SignInProfileConnector final : public ProfileConnector {
 public:
  explicit SignInProfileConnector(StateContainer& container) : container_(container) {}

  QCoro::Task<std::optional<std::string>> connectProfile(std::string password) override {
    // The controller is looked up per call, so building the connector does not create it.
    return authController(container_).connectProfile(std::move(password));
  }

 private:
  StateContainer& container_;
};

}  // namespace

void linkAccount(StateContainer& container) {
  container.override(profileConnectorProvider, [](Ref& ref) -> std::shared_ptr<ProfileConnector> {
    return std::make_shared<SignInProfileConnector>(ref.container());
  });
}

}  // namespace velmora

/*
 * Overrides two providers of a container: one makes the server object for the given port, the
 * other a switch that starts or stops that server. The switch looks the server up through the
 * container at each call, so both must be used with the same container, and the switch must not be
 * used after it is gone.
 */
#include "app/api/local_api_links.h"

#include <memory>

#include "app/api/http_api_setting_notifier.h"
#include "app/api/local_api_server.h"
#include "app/model/session/local_api_switch.h"

namespace velmora {

namespace {

class HttpApiSwitch final : public LocalApiSwitch {
 public:
  explicit HttpApiSwitch(StateContainer& container) : container_(container) {}

  // The setting of the open profile's generation: a profile without the flag stops the
  // previous one's API.
  void applySetting() override {
    applyHttpApiSetting(container_.notifier(httpApiEnabledProvider), localApiServer(container_));
  }
  void stop() override {
    // The lookup gives null in a container whose server provider was not overridden; there is
    // nothing to stop then.
    if (LocalApiServer* server = localApiServer(container_)) stopHttpApi(*server);
  }

 private:
  StateContainer& container_;
};

}  // namespace

void linkLocalApi(StateContainer& container, quint16 port) {
  container.override(localApiServerProvider,
                     [port](Ref& ref) { return std::make_shared<LocalApiServer>(ref.container(), port); });
  container.override(localApiSwitchProvider, [](Ref& ref) -> std::shared_ptr<LocalApiSwitch> {
    return std::make_shared<HttpApiSwitch>(ref.container());
  });
}

}  // namespace velmora

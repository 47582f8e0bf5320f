#pragma once

#include <QTest>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/log_file.h"
#include "app/model/service/service_settings.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::testing {

// A real temporary profile whose sync controller talks to the fake sync server, with or
// without a server session. Periodic passes are far off, so only what a test starts runs.
class SignedInSyncTest : public TempDataFolderTest {
 protected:
  static constexpr const char* kSessionToken = "session-token-4711";
  static constexpr const char* kSessionEmail = "ada@example.com";
  // Images and profile pictures above this are refused.
  static constexpr std::int64_t kFileBytes = 64 * 1024;

  SignedInSyncTest() {
    openLogFile(dataFolder.path());
    server.addServerAccount(kSessionEmail, "pw", "Ada");
    server.addSession(kSessionToken, kSessionEmail);
    useServiceSettings();
    openProfileStorage("p1");
  }
  // The fake server's address with short limits, a request limit and a watch retry a test may
  // set otherwise; periodic passes stay far off.
  void useServiceSettings(std::chrono::milliseconds request = std::chrono::milliseconds(1500),
                          std::chrono::milliseconds watchRetry = std::chrono::minutes(10)) {
    container.override(serviceSettingsProvider, [this, request, watchRetry](Ref&) {
      return ServiceSettings{.baseAddress = server.address(),
                             .syncLimits = {.request = request,
                                            .watch = std::chrono::milliseconds(1500),
                                            .fileBytes = kFileBytes},
                             .syncIntervals = {.periodic = std::chrono::minutes(10),
                                               .debounce = std::chrono::minutes(10),
                                               .watchRetry = watchRetry}};
    });
  }
  ~SignedInSyncTest() override {
    controller().dispose();
    closeProfileStorage();
  }

  // Raises the generation with a session in ui_state, as a start after sign-in does.
  void startWithSession() {
    uiStateBox()->putValue(kSyncTokenKey, store::Value(std::string(kSessionToken)));
    uiStateBox()->putValue(kSyncAccountEmailKey, store::Value(std::string(kSessionEmail)));
    container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
    controller();
  }
  SyncController& controller() { return container.notifier(syncControllerProvider); }
  bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
  std::string log() const { return readFile(dataFolder.file("velmora.log")); }

  FakeSyncServer server;
  StateContainer container;
};

}  // namespace velmora::testing

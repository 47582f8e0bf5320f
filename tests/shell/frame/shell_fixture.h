#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <memory>
#include <string>

#include "app/core/state_container.h"
#include "app/data/accounts/account_store.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/records/account.h"
#include "app/model/service/service_settings.h"
#include "app/update/gate/version_gate_provider.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/fakes/scoped_usage_reporter.h"
#include "tests/support/temp_data_folder.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/linked_container.h"

namespace velmora::testing {

// The gate that the update controller would report, set by the test.
inline const StateProvider<VersionGate> reportedGateProvider{[](Ref&) { return VersionGate::ok(); }};

// A real temporary data folder, a sync server that is down (so a recent session signs in
// offline), usage counting, and a container whose version gate the test sets instead of the
// update controller asking the service.
class ShellTest : public TempDataFolderTest {
 protected:
  ShellTest() {
    useBundledTheme();
    server.on("GET", "/sync/health").status = 503;
    useTestServices(container);
  }
  // Points a container at the fake service with short limits and lets the test set its gate.
  void useTestServices(StateContainer& target) {
    target.override(serviceSettingsProvider, [this](Ref&) {
      using namespace std::chrono_literals;
      return ServiceSettings{.baseAddress = server.address(),
                             .syncLimits = {.request = 200ms, .watch = 400ms, .health = 200ms},
                             .codeServiceLimit = 2000ms};
    });
    target.override(versionGateProvider, [](Ref& ref) { return ref.watch(reportedGateProvider); });
  }
  ~ShellTest() override { closeProfileStorage(); }

  // accounts.json with one confirmed account and session.json naming it, verified just now.
  void storeConfirmedSession(const std::string& id = "ada") const {
    const AccountStore files(dataFolder.path());
    files.writeAccountsFile({accountToJson(Account(
        {.id = id, .name = "Ada", .email = id + "@example.org", .createdAt = DateTime::now(), .emailConfirmed = true}))});
    files.writeSessionFile(id, DateTime::now());
  }

  FakeSyncServer server;
  LinkedContainer container;
  ScopedUsageReporter usage{container};
};

}  // namespace velmora::testing

/*
 * Brings the real auth controller to its signed-out state and lets a test watch what it does from
 * there. The constructor opens the log and overrides the settings and the account store before it
 * builds the controller, which would otherwise start on the real ones. Tests then call the
 * controller and look at three places: its state in the container, its files in the temporary
 * folder, and its requests at the fake server. Each store is built anew over the same folder, so
 * calls share files and the hash count, not an object.
 */
#pragma once

// The fixture of the sign-in flows and the account operations: a real temporary data folder
// with the sync server and the code service faked on 127.0.0.1. The store hashes in one round
// and counts its hashes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <optional>
#include <string>

#include "app/account/auth/controller/auth_controller.h"
#include "app/account/local/local_accounts.h"
#include "app/data/password/base64.h"
#include "app/data/accounts/account_store.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"
#include "app/model/service/service_settings.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/wait_for_task.h"
#include "tests/support/linked_container.h"

namespace velmora::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char* kPassword = "pass-phrase-4711";
constexpr const char* kOtherPassword = "other-phrase-0815";

class SignInTest : public TempDataFolderTest {
 protected:
  SignInTest() {
    openLogFile(dataFolder.path());
    container.override(serviceSettingsProvider, [this](Ref&) {
      return ServiceSettings{.baseAddress = server.address(),
                             .syncLimits = {.request = 300ms, .watch = 400ms, .health = 300ms},
                             .codeServiceLimit = 300ms};
    });
    container.override(accountStoreProvider, [this](Ref&) { return store(); });
    controller();
    // With no session in the empty folder the start-up check ends signed out. Waiting for it keeps
    // a test's first sign-in from overlapping with that check.
    EXPECT_TRUE(QTest::qWaitFor([this] { return state().status == AuthStatus::signedOut; }, 5000));
  }
  ~SignInTest() override {
    closeProfileStorage();
    EXPECT_THAT(log(), Not(HasSubstr(kPassword))) << "a password reached the log";
    EXPECT_THAT(log(), Not(HasSubstr(kOtherPassword))) << "a password reached the log";
  }

  AccountStore store() {
    return AccountStore(dataFolder.path(), PasswordHashing{.newSalt = newPasswordSalt,
                                                           .hash = [this](std::string_view password,
                                                                          std::string_view salt) {
                                                             // Counts for each store made here, also while
                                                             // localAccount sets up an entry, so a test sets it
                                                             // to 0 before the call it measures.
                                                             ++hashes;
                                                             return encodeBase64(pbkdf2HmacSha256(
                                                                 password, decodeBase64(salt), 1, 32));
                                                           }});
  }
  // A local account as an earlier sign-up on this computer left it.
  Account localAccount(const std::string& email, bool confirmed) {
    // The object returned is from before the confirmation, so its emailConfirmed can lag behind
    // the file; its id is what callers can rely on.
    const Account made = createLocalAccount(store(), email, "Local " + email, kPassword, false);
    if (confirmed) store().markEmailConfirmed(made.id());
    return made;
  }

  AuthController& controller() { return authController(container); }
  const AuthState& state() { return container.read(authStateProvider); }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
  bool sessionFileExists() { return fs::exists(store().sessionFilePath()); }
  Json session() { return Json::parse(testing::readFile(store().sessionFilePath())); }
  Json accountsOnDisk() { return Json::parse(testing::readFile(store().accountsFilePath())); }
  // Needs an open profile, since the box is dereferenced without a check.
  static std::optional<std::string> profileToken() { return readText(*uiStateBox(), kSyncTokenKey); }
  std::size_t requestsTo(const std::string& path) const { return server.requestsTo(path).size(); }
  // Needs at least one request to the path, as it reads the last of the list.
  Json lastBodyTo(const std::string& path) const { return Json::parse(server.requestsTo(path).back().body); }

  int hashes = 0;
  // Declared before the container and so destroyed after it, which keeps the address in the
  // settings valid as long as the controller lives.
  FakeSyncServer server;
  LinkedContainer container;
};

}  // namespace velmora::testing

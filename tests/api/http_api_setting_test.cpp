// The on/off flag of the local API in the profile's ui_state, and what applying it does.
#include "app/api/http_api_setting_notifier.h"

#include <gtest/gtest.h>

#include "app/api/local_api_links.h"
#include "app/api/local_api_server.h"
#include "app/model/session/local_api_switch.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

// Follows the on/off flag from the profile's ui_state box to the local API server held by the
// container. A test stores a value with storeFlag, calls applyAfterOpen to act out the opening of
// a profile, and asks running for the result. Storing has to come first, because applying works
// from the flag as it is at that moment.
class HttpApiSettingTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // Port 0 lets the system pick a free port.
    linkLocalApi(container, 0);
  }

  static void storeFlag(store::Value value) { uiStateBox()->putValue(store::Key(kHttpApiEnabledKey), std::move(value)); }
  // A profile open: the generation goes up and the flag is applied.
  void applyAfterOpen() {
    container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
    applyHttpApiSetting(container.notifier(httpApiEnabledProvider), localApiServer(container));
  }
  bool running() { return localApiServer(container)->isRunning(); }

  StateContainer container;
};

TEST_F(HttpApiSettingTest, OnlyAStoredTrueRunsTheServerAndEveryOpenReadsTheFlagAgain) {
  applyAfterOpen();
  EXPECT_FALSE(running());  // no key: off

  storeFlag(true);
  applyAfterOpen();
  EXPECT_TRUE(running());
  const quint16 port = localApiServer(container)->port();
  applyAfterOpen();  // still on: the same server
  // With port 0 a restarted server would most likely get another port, so an equal one speaks for
  // the same server.
  EXPECT_EQ(localApiServer(container)->port(), port);

  storeFlag(false);
  applyAfterOpen();
  EXPECT_FALSE(running());
}

TEST_F(HttpApiSettingTest, AProfileWithoutTheFlagStopsTheServerOfThePreviousOne) {
  storeFlag(true);
  applyAfterOpen();
  ASSERT_TRUE(running());
  // The flag belongs to a profile: the newly opened one has none, and that must count as off.
  openProfileStorage(kOtherProfile);
  applyAfterOpen();
  EXPECT_FALSE(running());
}

TEST_F(HttpApiSettingTest, AStoredValueThatIsNoBoolIsAnErrorOfTheLoad) {
  // Nothing is converted to a bool, neither the text "true" nor 1. A stored null is an error as
  // well, unlike a missing key, which means off.
  for (store::Value stored : {store::Value("true"), store::Value(1), store::Value(nullptr)}) {
    storeFlag(stored);
    EXPECT_THROW(loadHttpApiEnabled(), HttpApiSettingError);
  }
  closeProfileStorage();
  EXPECT_FALSE(loadHttpApiEnabled());  // no open ui_state: off
}

TEST_F(HttpApiSettingTest, AContainerWithoutTheLocalApiHasNoServerAndItsSwitchDoesNothing) {
  // linkLocalApi is not called for this container, so the server pointer is null and applying the
  // flag has to cope with that even when it is true.
  StateContainer unlinked;
  storeFlag(true);
  EXPECT_EQ(localApiServer(unlinked), nullptr);
  EXPECT_NO_THROW(applyHttpApiSetting(unlinked.notifier(httpApiEnabledProvider), nullptr));
  EXPECT_NO_THROW(localApiSwitch(unlinked).applySetting());
  EXPECT_EQ(localApiServer(unlinked), nullptr);
}

}  // namespace
}  // namespace velmora

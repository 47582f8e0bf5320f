// The root view over the real sign-in controller, a real temporary data folder and a sync
// server on 127.0.0.1 that is down, so a recent session signs in offline.
#include "app/shell/frame/views/app_root.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>

#include "app/data/profile/profile_storage.h"
#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/page_host.h"
#include "app/shell/frame/views/plain_screens.h"
#include "app/ui/widgets/startup_skeleton.h"
#include "app/update/views/update_required_screen.h"
#include "tests/shell/frame/shell_fixture.h"

namespace velmora {
namespace {

using Screen = AppRoot::Screen;

// Drives an AppRoot through sign-in states and version gates and checks which screen it puts up. A
// session stored before the root is built goes through the real start-up check, which runs over
// the event loop and so needs waitForScreen. setAuthStatus and setReportedGate write to the
// providers instead, and the tests expect the new screen as soon as those calls return. Stored
// sessions and provider overrides must be in place before the root is constructed.
class AppRootTest : public testing::ShellTest {
 protected:
  bool waitForScreen(AppRoot& root, Screen screen) {
    return QTest::qWaitFor([&] { return root.screen() == screen; }, 5000);
  }
  void setAuthStatus(AuthStatus status) {
    container.notifier(authStateProvider).update([status](AuthState state) { return state.copyWith({.status = status}); });
  }
  void setReportedGate(VersionGate gate) { container.notifier(testing::reportedGateProvider).set(std::move(gate)); }
};

TEST_F(AppRootTest, ASavedSessionLeadsFromTheOutlineToTheFrameAtTheBrainstormPage) {
  storeConfirmedSession();
  AppRoot root(container, VersionGate::ok());
  EXPECT_EQ(root.screen(), Screen::startupSkeleton);
  EXPECT_NE(qobject_cast<StartupSkeleton*>(root.content()), nullptr);

  ASSERT_TRUE(waitForScreen(root, Screen::routed));
  auto* frame = qobject_cast<AppFrame*>(root.content());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->pageHost()->location(), "/brainstorm");
  EXPECT_EQ(usage.count("screen.brainstorm"), 1);
  EXPECT_EQ(usage.count("screen.boards"), 0);
}

// The sign-in check opens the profile on the UI thread; until the outline is on screen it does
// not start, so a large profile never keeps the window's first frame back.
TEST_F(AppRootTest, TheSignInCheckWaitsUntilTheOutlineIsShown) {
  storeConfirmedSession();
  std::function<void()> outlineShown;
  // The last argument decides when start-up goes on: the root hands it the continuation, and the
  // test stores that instead of running it, so the sign-in check stays pending until
  // outlineShown() is called.
  AppRoot root(container, VersionGate::ok(), nullptr, [&](std::function<void()> then) { outlineShown = std::move(then); });
  ASSERT_TRUE(outlineShown);
  // Runs the event loop for a while, so a check that started too early would have time to open the
  // profile or reach the server.
  QTest::qWait(300);
  EXPECT_EQ(root.screen(), Screen::startupSkeleton);
  EXPECT_EQ(openProfileId(), std::nullopt);
  EXPECT_TRUE(server.requests().empty()) << "no health check before the outline is shown";

  outlineShown();
  ASSERT_TRUE(waitForScreen(root, Screen::routed));
  EXPECT_EQ(openProfileId(), "ada");
}

TEST_F(AppRootTest, TheRouterOutlivesTheFrameWhichIsBuiltAnewAtTheNextSignIn) {
  storeConfirmedSession();
  AppRoot root(container, VersionGate::ok());
  ASSERT_TRUE(waitForScreen(root, Screen::routed));
  // A QPointer turns null when its widget is destroyed, so the test can ask about the old frame
  // later without a dangling pointer.
  QPointer<QWidget> firstFrame = root.content();
  appRouter().go("/tasks");

  setAuthStatus(AuthStatus::signedOut);
  EXPECT_EQ(root.screen(), Screen::auth);
  setAuthStatus(AuthStatus::signedIn);
  // The old frame may only be scheduled for deletion; this delivers the pending deferred deletes
  // now, without returning to the main event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  auto* frame = qobject_cast<AppFrame*>(root.content());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(firstFrame.isNull()) << "the signed-out frame is gone";
  EXPECT_EQ(frame->pageHost()->location(), "/tasks");
  // The page at /tasks is counted as "screen.boards": once for go("/tasks"), once when the new
  // frame opens at the location the router kept.
  EXPECT_EQ(usage.count("screen.boards"), 2) << "entered in the old frame and again in the new one";
  appRouter().go("/brainstorm");  // the process-wide router as the other tests expect it
}

TEST_F(AppRootTest, EachSignInStateHasItsScreen) {
  AppRoot root(container, VersionGate::ok());
  // The start-up check has to settle first, or its late result could overwrite a status set in the
  // loop below.
  ASSERT_TRUE(waitForScreen(root, Screen::auth)) << "an empty data folder asks for a sign-in";
  struct Case {
    AuthStatus status;
    Screen screen;
    const char* view;
  };
  // signedOut comes last because the warning check after the loop expects the sign-in screen to be
  // still up.
  const Case cases[] = {
      {AuthStatus::failed, Screen::dataError, "velmora::DataErrorScreen"},
      {AuthStatus::needsEmailConfirmation, Screen::verifyEmail, "velmora::VerifyEmailScreen"},
      {AuthStatus::signedOut, Screen::auth, "velmora::AuthScreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(authStatusText(c.status).data());
    setAuthStatus(c.status);
    EXPECT_EQ(root.screen(), c.screen);
    ASSERT_NE(root.content(), nullptr);
    EXPECT_STREQ(root.content()->metaObject()->className(), c.view);
  }
  // A warning gate is the frame's banner, not a screen of its own.
  setReportedGate(VersionGate::warning(3));
  EXPECT_EQ(root.screen(), Screen::auth);
}

TEST_F(AppRootTest, ABlockedStartGateWinsAndTheSignInIsNeverMade) {
  bool signInMade = false;
  // The factory runs when the controller is first asked for, so the flag shows whether anything
  // under the root asked for it.
  container.override(authControllerProvider, [&signInMade](Ref& ref) {
    signInMade = true;
    return std::make_unique<AuthController>(ref.container());
  });
  storeConfirmedSession();
  AppRoot root(container, VersionGate::blocked("2.4.0"));
  EXPECT_EQ(root.screen(), Screen::updateRequired);
  EXPECT_NE(qobject_cast<UpdateRequiredScreen*>(root.content()), nullptr);

  setReportedGate(VersionGate::ok());  // the check of this run finds nothing against it
  // Lets queued reactions to the new gate run, so a screen change that comes late would still be
  // caught.
  QCoreApplication::processEvents();
  EXPECT_EQ(root.screen(), Screen::updateRequired);
  EXPECT_FALSE(signInMade);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AppRootTest, AGateThatTurnsBlockedReplacesTheSignedInApplication) {
  storeConfirmedSession();
  AppRoot root(container, VersionGate::ok());
  ASSERT_TRUE(waitForScreen(root, Screen::routed));
  setReportedGate(VersionGate::blocked("3.1.0"));
  EXPECT_EQ(root.screen(), Screen::updateRequired);
  EXPECT_NE(qobject_cast<UpdateRequiredScreen*>(root.content()), nullptr);
}

}  // namespace
}  // namespace velmora

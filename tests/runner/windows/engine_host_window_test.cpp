// The main window with the engine's view: the view's size and plug-ins, the window that stays
// hidden until the first frame, the engine's hook, and the failures that give up the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/plugins/native_plugins.h"
#include "runner/windows/engine_host_window.h"
#include "runner/windows/test_engine/test_engine.h"
#include "tests/runner/windows/message_pump.h"

namespace velmora::runner {
namespace {

using engine::testing::resetTestEngine;
using engine::testing::testEngine;
using testing::drainMessages;
using testing::pumpMessagesUntil;

engine::Project testProject() {
  engine::Project project;
  project.assetsFolder = "C:\\Velmora\\data\\assets";
  project.engineDataFolder = "C:\\Velmora\\data\\engine";
  project.applicationLibrary = "C:\\Velmora\\data\\app.dll";
  project.entrypointArguments = {"--open", "plan.json"};
  return project;
}

class EngineHostWindowTest : public ::testing::Test {
 protected:
  // The test engine's record is shared by all tests in the process, so each starts from a fresh
  // one.
  void SetUp() override { resetTestEngine(); }
  // Messages still queued, a quit message among them, would otherwise reach the next test's
  // message loop.
  void TearDown() override { drainMessages(); }

  bool open(EngineHostWindow& window) {
    return window.openWindow(L"Velmora", {10, 10}, {1280, 720});
  }
};

// Opening the window neither shows it nor draws. Both happen only once messages are pumped, so the
// checks before the pump see the state between opening and first frame.
TEST_F(EngineHostWindowTest, StaysHiddenUntilTheEngineHasDrawnItsFirstFrame) {
  EngineHostWindow window(testProject());
  ASSERT_TRUE(open(window));
  EXPECT_FALSE(IsWindowVisible(window.windowHandle()));
  EXPECT_EQ(testEngine().framesDrawn, 0);

  ASSERT_TRUE(pumpMessagesUntil([&] { return IsWindowVisible(window.windowHandle()) != FALSE; }));
  EXPECT_EQ(testEngine().framesDrawn, 1) << "the redraw that the window asked for";
  // The engine notes the window's visibility while it draws, which proves the order; the checks
  // from outside only see the result afterwards.
  EXPECT_FALSE(testEngine().windowVisibleAtFirstFrame);
}

TEST_F(EngineHostWindowTest, MakesTheViewForTheProjectAndRegistersThePluginsInOrder) {
  EngineHostWindow window(testProject());
  ASSERT_TRUE(open(window));
  const auto& state = testEngine();

  // The view has to fill the client area, which is measured here instead of assumed to be 1280 by
  // 720.
  const RECT client = window.clientArea();
  EXPECT_EQ(state.viewWidth, client.right - client.left);
  EXPECT_EQ(state.viewHeight, client.bottom - client.top);
  EXPECT_EQ(state.project.applicationLibrary, "C:\\Velmora\\data\\app.dll");
  EXPECT_EQ(state.project.entrypointArguments, (std::vector<std::string>{"--open", "plan.json"}));

  EXPECT_EQ(state.registrarsRequested, engine::nativePluginNames());
  EXPECT_EQ(state.pluginEntryPoints,
            (std::vector<std::string>{"FileDropPlugin:FileDropPlugin",
                                      "ClipboardPlugin:ClipboardPlugin",
                                      "UrlLauncherPlugin:UrlLauncherPlugin"}));

  // The engine's view is a real child window: the host keeps it as its content and is its parent.
  const HWND view = reinterpret_cast<HWND>(window.viewController()->viewWindow());
  EXPECT_EQ(window.contentHandle(), view);
  EXPECT_EQ(GetParent(view), window.windowHandle());
}

TEST_F(EngineHostWindowTest, GivesUpWhenTheEngineOrItsViewCannotBeMade) {
  // The first round fails at loading the application, the second at making the view, so each
  // failure is seen alone.
  for (const bool applicationFails : {true, false}) {
    resetTestEngine();
    testEngine().failToLoadApplication = applicationFails;
    testEngine().failToMakeView = !applicationFails;
    {
      // The inner block destroys the window before the controllers are counted, so the count also
      // covers what a failed opening leaves behind.
      EngineHostWindow window(testProject());
      EXPECT_FALSE(open(window));
      EXPECT_TRUE(testEngine().registrarsRequested.empty());
    }
    EXPECT_EQ(testEngine().liveControllers, 0);
    EXPECT_EQ(testEngine().framesDrawn, 0);
  }
}

// The hook is given a result for WM_SIZE, and two things must follow: the sender receives that
// result, and the window's own handling is skipped.
TEST_F(EngineHostWindowTest, TheEngineSeesEachMessageFirstAndItsResultStands) {
  EngineHostWindow window(testProject());
  ASSERT_TRUE(open(window));
  const HWND view = window.contentHandle();
  RECT viewBefore{};
  GetWindowRect(view, &viewBefore);
  // The 7 is an arbitrary mark that shows whose result came back.
  testEngine().hookResults[WM_SIZE] = 7;

  // SendMessageW returns only after the window has handled the message, so no pumping is needed.
  // If the window handled it too, the view would shrink to 300 by 200.
  EXPECT_EQ(SendMessageW(window.windowHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200)), 7);

  RECT viewAfter{};
  GetWindowRect(view, &viewAfter);
  EXPECT_EQ(viewAfter.right - viewAfter.left, viewBefore.right - viewBefore.left)
      << "the window did not handle the size change itself";
}

TEST_F(EngineHostWindowTest, AFontChangeReloadsTheEnginesFonts) {
  EngineHostWindow window(testProject());
  ASSERT_TRUE(open(window));

  SendMessageW(window.windowHandle(), WM_FONTCHANGE, 0, 0);

  EXPECT_EQ(testEngine().fontReloads, 1);
}

// A close request is held back in both rounds, and only the application's answer decides. When it
// refuses, the window must survive the drained messages; when it agrees, window, view and
// controller go and the loop is told to quit.
TEST_F(EngineHostWindowTest, ClosesOnceTheApplicationAllowsItAndEndsTheView) {
  for (const bool allows : {false, true}) {
    resetTestEngine();
    testEngine().applicationAllowsExit = allows;
    EngineHostWindow window(testProject());
    ASSERT_TRUE(open(window));
    // With this set, the closing window is expected to post the quit message whose code is checked
    // below.
    window.setQuitWhenClosed(true);
    const HWND handle = window.windowHandle();

    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(handle)) << "held back while the application decides";
    EXPECT_EQ(testEngine().closeRequestsHeld, 1);

    // The application's answer came at once; the window closes with the next message.
    const std::optional<WPARAM> quitCode = drainMessages();
    // The handle is kept from before, since the window object may no longer have one after
    // closing.
    EXPECT_EQ(!IsWindow(handle), allows);
    if (allows) {
      EXPECT_EQ(window.viewController(), nullptr);
      EXPECT_EQ(testEngine().liveControllers, 0);
      EXPECT_EQ(quitCode, WPARAM{0});
    }
  }
}

}  // namespace
}  // namespace velmora::runner

// The top-level window: its geometry per DPI, the window class, the message table and the title
// bar that follows the system's app mode.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "runner/windows/test_engine/test_engine.h"
#include "runner/windows/title_bar_theme.h"
#include "runner/windows/win32_window.h"
#include "tests/runner/windows/message_pump.h"

namespace velmora::runner {
namespace {

using engine::testing::resetTestEngine;
using engine::testing::testEngine;
using testing::drainMessages;

// Notes the rectangle that creation asked for: a system may clamp the final one to its screen.
class RecordingWindow : public Win32Window {
 public:
  // Stays empty until WM_CREATE passes through routeMessage, so a comparison with an expected
  // rectangle also fails when that message never came.
  std::optional<PhysicalRect> requestedRect;
  int beforeDestroyCalls = 0;

 protected:
  LRESULT routeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override {
    // WM_CREATE arrives while the creation call is still running. Its CREATESTRUCTW holds the
    // position and size passed to that call, and the values are copied because the pointer is good
    // only during the message.
    if (message == WM_CREATE) {
      const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      requestedRect = PhysicalRect{creation->x, creation->y, creation->cx, creation->cy};
    }
    // The base's result has to be handed back: a -1 from WM_CREATE would make Windows give up the
    // creation.
    return Win32Window::routeMessage(window, message, wparam, lparam);
  }
  void beforeDestroy() override { ++beforeDestroyCalls; }
};

// Logical units. At 120 DPI the scale is 1.25, so 10 becomes 12.5, cut to 12, and 1280x720 becomes
// 1600x900.
constexpr LogicalPoint mainOrigin{10, 10};
constexpr LogicalSize mainSize{1280, 720};

// In screen coordinates. When the call fails the rectangle stays all zero, so a comparison fails
// instead of reading uninitialised memory.
RECT windowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { resetTestEngine(); }
  // A quit message left in the thread's queue would be seen by the next test that drains it, so
  // the queue is emptied after each one.
  void TearDown() override { drainMessages(); }
};

TEST_F(Win32WindowTest, CreatesTheHiddenWindowScaledForTheDpiOfTheNearestMonitor) {
  const std::pair<unsigned, PhysicalRect> cases[] = {
      {96, {10, 10, 1280, 720}},
      {120, {12, 12, 1600, 900}},
      {144, {15, 15, 1920, 1080}},
  };
  for (const auto& [dpi, expected] : cases) {
    // Each round starts from a fresh engine because dpiQueries is compared below with a list of
    // exactly one entry.
    resetTestEngine();
    testEngine().monitorDpi = dpi;
    RecordingWindow window;
    ASSERT_TRUE(window.openWindow(L"Velmora", mainOrigin, mainSize));
    const HMONITOR nearest = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST);
    // The scaled rectangle, kept inside the monitor's work area (whatever screen runs the test).
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(nearest, &info));
    // rcWork holds edges while PhysicalRect holds an origin and a size: left 60 and right 1366
    // become x 60 and width 1306.
    const PhysicalRect work{info.rcWork.left, info.rcWork.top, info.rcWork.right - info.rcWork.left,
                            info.rcWork.bottom - info.rcWork.top};
    // The expected value goes through the same fitting rule as the window. At 144 DPI on a
    // 1920x1080 work area, 15, 15, 1920x1080 becomes 15, 15, 1890x1050.
    EXPECT_EQ(window.requestedRect, fitWindowRect(expected, work, physicalMinimumSize(dpi))) << "at " << dpi << " DPI";

    EXPECT_EQ(testEngine().dpiQueries, std::vector{reinterpret_cast<std::uintptr_t>(nearest)});
    EXPECT_FALSE(IsWindowVisible(window.windowHandle()));
    wchar_t title[32];
    GetWindowTextW(window.windowHandle(), title, 32);
    EXPECT_STREQ(title, L"Velmora");
  }
}

TEST_F(Win32WindowTest, TheClassStaysRegisteredWhileAnyWindowObjectLives) {
  // Filled while the first window is open, since the name is read through its handle, and kept
  // outside the block for the check after both objects are gone.
  wchar_t className[64] = {};
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  {
    RecordingWindow first;
    ASSERT_TRUE(first.openWindow(L"first", mainOrigin, mainSize));
    GetClassNameW(first.windowHandle(), className, 64);
    {
      RecordingWindow second;
      ASSERT_TRUE(second.openWindow(L"second", mainOrigin, mainSize));
      wchar_t secondClass[64] = {};
      GetClassNameW(second.windowHandle(), secondClass, 64);
      EXPECT_STREQ(secondClass, className) << "registered once for both";
    }
    EXPECT_TRUE(GetClassInfoExW(instance, className, &info)) << "one window object is still alive";
    // Only the window goes here, not the object. The registration is tied to the object's life, so
    // the class has to survive this.
    first.tearDown();
    EXPECT_TRUE(GetClassInfoExW(instance, className, &info)) << "its object is still alive";
    // The object can open a window again on the same class.
    ASSERT_TRUE(first.openWindow(L"again", mainOrigin, mainSize));
  }
  // The last window object was destroyed at the end of the block above, and the registration must
  // have gone with it.
  EXPECT_FALSE(GetClassInfoExW(instance, className, &info));

  RecordingWindow later;
  EXPECT_TRUE(later.openWindow(L"later", mainOrigin, mainSize)) << "the class is registered anew";
}

TEST_F(Win32WindowTest, ClosingDestroysTheWindowAndEndsTheLoopOnlyWhenAsked) {
  for (const bool quitWhenClosed : {false, true}) {
    RecordingWindow window;
    ASSERT_TRUE(window.openWindow(L"Velmora", mainOrigin, mainSize));
    window.setQuitWhenClosed(quitWhenClosed);
    // Copied before closing, because windowHandle() is null afterwards and IsWindow needs the old
    // handle.
    const HWND handle = window.windowHandle();
    const int callsBefore = window.beforeDestroyCalls;

    // SendMessageW returns only after the window has handled the message, so the checks below need
    // no message loop.
    SendMessageW(handle, WM_CLOSE, 0, 0);

    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.windowHandle(), nullptr);
    EXPECT_GT(window.beforeDestroyCalls, callsBefore);
    // Taking the quit message out also keeps it from reaching the next round.
    const std::optional<WPARAM> quitCode = drainMessages();
    if (quitWhenClosed) {
      EXPECT_EQ(quitCode, WPARAM{0});
    } else {
      EXPECT_EQ(quitCode, std::nullopt);
    }
  }
}

TEST_F(Win32WindowTest, ContentFillsTheClientAreaAndFollowsItsSize) {
  RecordingWindow window;
  ASSERT_TRUE(window.openWindow(L"Velmora", mainOrigin, mainSize));
  // A WS_CHILD window needs a parent from the start, so a message-only one holds it until
  // attachContent moves it over. The 10x10 size ensures that a match with the client area comes
  // from resizing.
  const HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                     HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);

  const auto expectFills = [&](const char* when) {
    RECT client = window.clientArea();
    // The client area is in the window's own coordinates and windowRect gives screen ones. The
    // RECT is mapped as two points, its top left and bottom right corners.
    MapWindowPoints(window.windowHandle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_TRUE(sameRect(windowRect(child), client)) << when;
  };

  window.attachContent(child);
  EXPECT_EQ(GetParent(child), window.windowHandle());
  EXPECT_EQ(GetFocus(), child);
  expectFills("after attaching");

  SetWindowPos(window.windowHandle(), nullptr, 40, 50, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  expectFills("after a size change");
}

TEST_F(Win32WindowTest, ADpiChangeMovesTheWindowToTheSuggestedRectangle) {
  RecordingWindow window;
  ASSERT_TRUE(window.openWindow(L"Velmora", mainOrigin, mainSize));
  RECT suggested{30, 40, 830, 640};

  // Windows passes the new DPI in both halves of wparam and a pointer to the suggested rectangle
  // in lparam; the test builds the message the same way.
  const LRESULT result = SendMessageW(window.windowHandle(), WM_DPICHANGED, MAKEWPARAM(120, 120),
                                      reinterpret_cast<LPARAM>(&suggested));

  EXPECT_EQ(result, 0);
  EXPECT_TRUE(sameRect(windowRect(window.windowHandle()), suggested));
}

// The app-mode value of the current user, put back as it was at the end.
class AppModeSetting {
 public:
  AppModeSetting() : original_(readAppsUseLightTheme()) {}
  // As a fixture member this also runs when a failed assertion ends the test early, so the user's
  // setting does not keep a test value.
  ~AppModeSetting() {
    if (original_) set(*original_);
    else remove();
  }
  void set(DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value);
  }
  void setText(const wchar_t* text) {
    // The size is in bytes and includes the terminating null. L"0" takes (1 + 1) * 2 = 4 bytes, as
    // many as a DWORD, so only the type tells the two apart.
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, text,
                    static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
  }
  void remove() { RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name); }

 private:
  static constexpr const wchar_t* key =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
  static constexpr const wchar_t* name = L"AppsUseLightTheme";
  std::optional<std::uint32_t> original_;
};

// Lives outside the fixture because the recording lambda captures nothing. It therefore outlasts
// each test and is cleared in SetUp.
std::vector<std::pair<HWND, bool>> darkModeWrites;

class TitleBarThemeTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    darkModeWrites.clear();
    previous_ = replaceDarkModeWriter([](HWND window, bool dark) {
      darkModeWrites.emplace_back(window, dark);
    });
  }
  void TearDown() override {
    // The earlier writer is back before the base drains the queue. setting_ is destroyed after
    // TearDown, so the registry value is restored last.
    replaceDarkModeWriter(previous_);
    Win32WindowTest::TearDown();
  }
  AppModeSetting setting_;

 private:
  DarkModeWriter previous_ = nullptr;
};

TEST_F(TitleBarThemeTest, ReadsTheAppModeValueOfTheCurrentUser) {
  setting_.set(0);
  EXPECT_EQ(readAppsUseLightTheme(), 0u);
  setting_.set(1);
  EXPECT_EQ(readAppsUseLightTheme(), 1u);
  setting_.setText(L"0");
  EXPECT_EQ(readAppsUseLightTheme(), std::nullopt) << "not a 32-bit number";
  setting_.remove();
  EXPECT_EQ(readAppsUseLightTheme(), std::nullopt);
}

TEST_F(TitleBarThemeTest, FollowsTheAppModeAtCreationAndOnEachColourisationChange) {
  // Written before the window opens, since the mode is expected to be applied during creation.
  setting_.set(0);
  RecordingWindow window;
  ASSERT_TRUE(window.openWindow(L"Velmora", mainOrigin, mainSize));
  const HWND handle = window.windowHandle();
  using Writes = std::vector<std::pair<HWND, bool>>;
  EXPECT_EQ(darkModeWrites, (Writes{{handle, true}}));

  setting_.set(1);
  // Changing the registry value alone adds no write in this test; the message makes the window
  // read it again, and 1 asks for the light title bar.
  EXPECT_EQ(SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0);
  EXPECT_EQ(darkModeWrites, (Writes{{handle, true}, {handle, false}}));

  setting_.remove();
  SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  EXPECT_EQ(darkModeWrites.size(), 2u) << "a missing value leaves the title bar as it is";
}

}  // namespace
}  // namespace velmora::runner

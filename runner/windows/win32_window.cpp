#include "runner/windows/win32_window.h"

#include "engine/engine.h"
#include "runner/windows/resources/resource_ids.h"
#include "runner/windows/title_bar_theme.h"

namespace velmora::runner {
namespace {

constexpr const wchar_t* windowClassName = L"VelmoraMainWindow";

// Process-wide: the class stays registered while any window object lives.
int liveWindowObjects = 0;
bool windowClassRegistered = false;

void registerWindowClass() {
  if (windowClassRegistered) return;
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = Win32Window::dispatchWindowMessage;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(appIconResource));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = nullptr;
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = windowClassName;
  RegisterClassW(&windowClass);
  windowClassRegistered = true;
}

void unregisterWindowClassWhenUnused() {
  if (liveWindowObjects > 0 || !windowClassRegistered) return;
  UnregisterClassW(windowClassName, GetModuleHandleW(nullptr));
  windowClassRegistered = false;
}

// Title bar and borders follow the monitor's DPI on systems that have the function; it is looked
// up at run time because older systems lack it.
void enableNonClientDpiScaling(HWND window) {
  HMODULE user32 = LoadLibraryW(L"User32.dll");
  if (user32 == nullptr) return;
  using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
  // Through void(*)() so the compiler accepts the cast of the untyped address.
  const auto function = reinterpret_cast<EnableNonClientDpiScaling>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (function != nullptr) function(window);
  FreeLibrary(user32);
}

Win32Window* windowObjectOf(HWND window) {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void fillClientArea(HWND child, const RECT& client) {
  MoveWindow(child, client.left, client.top, client.right - client.left,
             client.bottom - client.top, TRUE);
}

// The monitor without its task bars; when the system cannot say, the wanted rectangle itself,
// which then stays as it is.
PhysicalRect availableArea(HMONITOR monitor, LogicalPoint origin, LogicalSize size, unsigned dpi) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return physicalWindowRect(origin, size, dpi);
  const RECT& work = info.rcWork;
  return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

}  // namespace

Win32Window::Win32Window() { ++liveWindowObjects; }

Win32Window::~Win32Window() {
  // The window must not outlive its object: its messages would reach freed memory.
  tearDown();
  --liveWindowObjects;
  unregisterWindowClassWhenUnused();
}

bool Win32Window::openWindow(const std::wstring& title, LogicalPoint origin, LogicalSize size) {
  tearDown();
  registerWindowClass();

  const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
  const unsigned dpi = engine::monitorDpi(reinterpret_cast<std::uintptr_t>(monitor));
  minimumTrackSize_ = physicalMinimumSize(dpi);
  const PhysicalRect rect = fitWindowRect(physicalWindowRect(origin, size, dpi), availableArea(monitor, origin, size, dpi),
                                          minimumTrackSize_);

  const HWND window = CreateWindowExW(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                      rect.x, rect.y, rect.width, rect.height, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), this);
  if (window == nullptr) return false;
  applyTitleBarTheme(window);
  return afterCreate();
}

bool Win32Window::revealWindow() { return ShowWindow(window_, SW_SHOWNORMAL) != 0; }

void Win32Window::tearDown() {
  beforeDestroy();
  // The content is a child of the window and goes with it.
  content_ = nullptr;
  if (window_ != nullptr) {
    // Cleared first: destroying sends messages that come back here.
    const HWND window = window_;
    window_ = nullptr;
    DestroyWindow(window);
  }
}

void Win32Window::attachContent(HWND child) {
  content_ = child;
  SetParent(child, window_);
  fillClientArea(child, clientArea());
  SetFocus(child);
}

void Win32Window::setQuitWhenClosed(bool quitWhenClosed) { quitWhenClosed_ = quitWhenClosed; }

RECT Win32Window::clientArea() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client;
}

LRESULT CALLBACK Win32Window::dispatchWindowMessage(HWND window, UINT message, WPARAM wparam,
                                                    LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* object = static_cast<Win32Window*>(creation->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    enableNonClientDpiScaling(window);
    object->window_ = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  Win32Window* object = windowObjectOf(window);
  if (message == WM_NCDESTROY) {
    // The last message of the window: its object no longer hears from it.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    object = nullptr;
  }
  if (object != nullptr) return object->routeMessage(window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::routeMessage(HWND window, UINT message, WPARAM wparam,
                                  LPARAM lparam) noexcept {
  switch (message) {
    case WM_DESTROY:
      window_ = nullptr;
      tearDown();
      if (quitWhenClosed_) PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      minimumTrackSize_ = physicalMinimumSize(HIWORD(wparam));
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMinTrackSize.x = minimumTrackSize_.width;
      limits->ptMinTrackSize.y = minimumTrackSize_.height;
      return 0;
    }
    case WM_SIZE:
      if (content_ != nullptr) fillClientArea(content_, clientArea());
      return 0;
    case WM_ACTIVATE:
      if (content_ != nullptr) SetFocus(content_);
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      applyTitleBarTheme(window);
      return 0;
    default:
      // The message's own handle: after destroy the recorded one is gone, yet the last
      // messages of the window still need their default handling.
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

bool Win32Window::afterCreate() { return true; }

void Win32Window::beforeDestroy() {}

}  // namespace velmora::runner

// The program's top-level window: a Win32 window with one child that fills its client area.
#pragma once

#include <windows.h>

#include <string>

#include "runner/windows/window_geometry.h"

namespace velmora::runner {

class Win32Window {
 public:
  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window, hidden, at the origin and size given in logical pixels and scaled for the
  // monitor nearest to the origin. True when the window and its content exist.
  bool openWindow(const std::wstring& title, LogicalPoint origin, LogicalSize size);

  // Shows the window in its normal state; whether it was visible before.
  bool revealWindow();

  // Destroys the window (the object stays and can open a new one).
  void tearDown();

  // Makes the child fill the client area and gives it the keyboard focus.
  void attachContent(HWND child);

  // Whether destroying the window ends the thread's message loop.
  void setQuitWhenClosed(bool quitWhenClosed);

  RECT clientArea() const;
  HWND windowHandle() const { return window_; }
  HWND contentHandle() const { return content_; }

  // The window procedure of the class: hands each message to the window's object.
  static LRESULT CALLBACK dispatchWindowMessage(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam) noexcept;

 protected:
  virtual LRESULT routeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  // Called once the window exists; false gives up the window.
  virtual bool afterCreate();
  // Called before the window is destroyed.
  virtual void beforeDestroy();

 private:
  bool quitWhenClosed_ = false;
  HWND window_ = nullptr;
  HWND content_ = nullptr;
  // The smallest outer size the user may drag the window to, at its monitor's DPI.
  LogicalSize minimumTrackSize_ = minimumWindowSize;
};

}  // namespace velmora::runner

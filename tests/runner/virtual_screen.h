#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace velmora::testing {

// A virtual X screen (Xvfb on a free display) for tests that run the real executable and look
// at what it shows. Without a window manager, windows sit exactly where they ask to be.
class VirtualScreen {
 public:
  VirtualScreen();
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  bool running() const { return connection_ != nullptr; }
  // "DISPLAY=:<n>", for the environment of a started program.
  std::string displayVariable() const { return "DISPLAY=" + display_; }

  // The viewable top-level windows with this title, from the bottom to the top of the stack.
  std::vector<std::uint32_t> viewableWindows(const std::string& title);
  QRect geometry(std::uint32_t window);
  // Asks a window to close, as a window manager does for its close button.
  void requestClose(std::uint32_t window);
  // What the screen shows in a window's rectangle.
  QImage grab(std::uint32_t window);

 private:
  int serverPid_ = -1;
  std::string display_;
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace velmora::testing

#pragma once

#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace velmora::testing {

// Pointer and keyboard of a virtual X screen, driven through the XTest extension: the server
// treats these as device input, so the program sees the same motion, crossing, focus and key
// events as under a real hand. Every call returns once the server has handled the input.
class XInput {
 public:
  explicit XInput(const std::string& display);
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  bool ready() const { return connection_ != nullptr; }

  // Screen coordinates.
  void moveTo(QPoint at);
  void press(int button = 1);
  void release(int button = 1);
  // Moves there in steps of a few pixels, a few milliseconds apart, as a hand would.
  void glideTo(QPoint to, int stepMs = 8);
  void click(QPoint at, int button = 1);
  void doubleClick(QPoint at);

  // Key names: a single printable character, or Return, Escape, Tab, BackSpace, Delete, Up,
  // Down, Left, Right, Home, End, F2, space; modifiers before "+", e.g. "ctrl+z", "ctrl+shift+z".
  void key(const std::string& chord);
  // Printable ASCII, one key (with Shift where the layout wants it) per character.
  void type(const std::string& text, int delayMs = 15);

  // Gives the keyboard focus to a top-level window, as a window manager would on activation.
  void focusWindow(std::uint32_t window);
  // As a click-to-focus window manager does: the top-level window under the pointer (a dialog
  // of its own, say) gets the keyboard.
  void focusWindowUnderPointer();

 private:
  struct KeyStroke {
    std::uint8_t code = 0;
    bool shift = false;
  };
  KeyStroke strokeFor(std::uint32_t keysym) const;
  void fake(std::uint8_t type, std::uint8_t detail, QPoint at = {});
  void sync();

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint8_t minKeycode_ = 0;
  int keysymsPerKeycode_ = 0;
  std::vector<std::uint32_t> keysyms_;
  QPoint pointer_;
};

}  // namespace velmora::testing

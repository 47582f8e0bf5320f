/*
 * Sends pointer, button and key events to an X server through XTest. The constructor copies the
 * server's keyboard mapping once, and strokeFor searches that copy to turn a keysym into a keycode
 * plus a Shift flag. Clicks, glides, chords and typed text all go through fake, which waits for
 * the server before it returns. connection_ stays null when setup fails, so ready() has to be
 * checked before any input is sent.
 */
#include "tests/journeys/x_input.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace velmora::testing {

namespace {

void restFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::uint32_t keysymOf(const std::string& name) {
  // The plus key needs a name because key() splits its chord at each '+'.
  static const std::map<std::string, std::uint32_t> named{
      {"Return", 0xff0d}, {"Escape", 0xff1b}, {"Tab", 0xff09},   {"BackSpace", 0xff08}, {"Delete", 0xffff},
      {"Left", 0xff51},   {"Up", 0xff52},     {"Right", 0xff53}, {"Down", 0xff54},      {"Home", 0xff50},
      {"End", 0xff57},    {"F2", 0xffbf},     {"space", 0x20},   {"shift", 0xffe1},     {"ctrl", 0xffe3},
      {"alt", 0xffe9},    {"plus", 0x2b},     {"minus", 0x2d}};
  if (const auto found = named.find(name); found != named.end()) return found->second;
  // The unsigned cast keeps a byte above 0x7f from becoming a huge sign-extended keysym.
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  throw std::invalid_argument("unknown key " + name);
}

}  // namespace

XInput::XInput(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  // xcb_connect returns an object even on failure, and it still has to be released with
  // xcb_disconnect.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection);
  root_ = xcb_setup_roots_iterator(setup).data->root;
  minKeycode_ = setup->min_keycode;
  // Both ends count: keycodes 8 to 255 make 248.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
  if (!mapping) {
    xcb_disconnect(connection);
    return;
  }
  keysymsPerKeycode_ = mapping->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
  keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping));
  std::free(mapping);
  // Set last, so that ready() is true only once the mapping has been copied.
  connection_ = connection;
}

XInput::~XInput() {
  if (connection_) xcb_disconnect(connection_);
}

// The mapping is a flat table of keysymsPerKeycode_ entries per key, with the plain symbol in
// column 0 and the shifted one in column 1. Column 0 is searched for all keys first, so a symbol
// reachable without Shift is sent without it. With 7 entries per key and a lowest keycode of 8, a
// match at index 211 is 30 * 7 + 1, which gives keycode 38 with Shift.
XInput::KeyStroke XInput::strokeFor(std::uint32_t keysym) const {
  const std::size_t per = static_cast<std::size_t>(keysymsPerKeycode_);
  for (int column = 0; column < 2; ++column) {
    for (std::size_t code = 0; per > 0 && code * per + static_cast<std::size_t>(column) < keysyms_.size(); ++code) {
      if (keysyms_[code * per + static_cast<std::size_t>(column)] == keysym) {
        return {static_cast<std::uint8_t>(minKeycode_ + code), column == 1};
      }
    }
  }
  throw std::invalid_argument("no key for keysym " + std::to_string(keysym));
}

// The position counts only for motion, where detail 0 makes it absolute; buttons and keys act
// wherever the pointer already is.
void XInput::fake(std::uint8_t type, std::uint8_t detail, QPoint at) {
  xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y()), 0);
  sync();
}

void XInput::sync() {
  // A round trip: the server has handled every request sent before it.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void XInput::moveTo(QPoint at) {
  fake(XCB_MOTION_NOTIFY, 0, at);
  pointer_ = at;
}

void XInput::press(int button) { fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button)); }

void XInput::release(int button) { fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button)); }

void XInput::glideTo(QPoint to, int stepMs) {
  const QPoint from = pointer_;
  const int distance = static_cast<int>(std::hypot(to.x() - from.x(), to.y() - from.y()));
  // 20 px gives 3 steps, and less than 12 px a single one. The last step has i == steps and so
  // lands exactly on the target.
  const int steps = std::max(1, distance / 6);
  for (int i = 1; i <= steps; ++i) {
    moveTo(from + (to - from) * i / steps);
    restFor(stepMs);
  }
}

void XInput::focusWindowUnderPointer() {
  xcb_query_pointer_reply_t* pointer =
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
  if (!pointer) return;
  const xcb_window_t child = pointer->child;
  std::free(pointer);
  // Over the bare root there is no child, and the focus stays where it was.
  if (child != XCB_NONE) focusWindow(child);
}

void XInput::click(QPoint at, int button) {
  moveTo(at);
  restFor(40);
  focusWindowUnderPointer();
  press(button);
  restFor(30);
  release(button);
  restFor(40);
}

void XInput::doubleClick(QPoint at) {
  moveTo(at);
  restFor(40);
  for (int i = 0; i < 2; ++i) {
    press(1);
    restFor(20);
    release(1);
    restFor(60);
  }
}

void XInput::key(const std::string& chord) {
  std::vector<std::string> parts;
  std::stringstream stream(chord);
  for (std::string part; std::getline(stream, part, '+');) parts.push_back(part);
  std::vector<std::uint8_t> held;
  // Every name is resolved before anything is pressed, so an unknown key throws without leaving a
  // modifier held down.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) held.push_back(strokeFor(keysymOf(parts[i])).code);
  const KeyStroke last = strokeFor(keysymOf(parts.back()));
  const std::uint8_t shiftCode = strokeFor(0xffe1).code;
  if (last.shift) held.push_back(shiftCode);
  for (const std::uint8_t code : held) fake(XCB_KEY_PRESS, code);
  fake(XCB_KEY_PRESS, last.code);
  restFor(10);
  fake(XCB_KEY_RELEASE, last.code);
  for (auto it = held.rbegin(); it != held.rend(); ++it) fake(XCB_KEY_RELEASE, *it);
  restFor(10);
}

void XInput::type(const std::string& text, int delayMs) {
  const std::uint8_t shiftCode = strokeFor(0xffe1).code;
  for (const char c : text) {
    // Printable ASCII characters have keysyms equal to their codes, so no name lookup is needed.
    const KeyStroke stroke = strokeFor(static_cast<unsigned char>(c));
    if (stroke.shift) fake(XCB_KEY_PRESS, shiftCode);
    fake(XCB_KEY_PRESS, stroke.code);
    fake(XCB_KEY_RELEASE, stroke.code);
    if (stroke.shift) fake(XCB_KEY_RELEASE, shiftCode);
    restFor(delayMs);
  }
}

void XInput::focusWindow(std::uint32_t window) {
  // If the window goes away, the server lets the focus follow the pointer.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  sync();
}

}  // namespace velmora::testing

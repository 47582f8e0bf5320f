/*
 * Starts an Xvfb server as a child process and talks to it over its own xcb connection, to find
 * windows by title, measure, photograph and close them. The constructor learns the display number
 * through a pipe and connects; if a step fails, connection_ stays null, which callers must check
 * through running() first. Each query waits for its reply at once, so a call reflects the server's
 * state at that moment. The destructor disconnects before it ends the server.
 */
#include "tests/runner/virtual_screen.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace velmora::testing {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb hands out replies allocated with malloc and leaves freeing to the caller. A failed request
// gives null, which the callers test before use.
template <typename T>
Reply<T> reply(T* value) {
  return Reply<T>(value, &std::free);
}

}  // namespace

VirtualScreen::VirtualScreen() {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  serverPid_ = ::fork();
  if (serverPid_ == 0) {
    ::close(pipeEnds[0]);
    // The write end stays open across exec, and -displayfd takes its number as text.
    const std::string fd = std::to_string(pipeEnds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  // The parent has closed its own write end, so a server that dies early ends this loop with end
  // of file instead of blocking it.
  char c = 0;
  while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipeEnds[0]);
  if (number.empty()) return;
  display_ = ":" + number;
  xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return;
  }
  connection_ = connection;
}

VirtualScreen::~VirtualScreen() {
  if (connection_) xcb_disconnect(connection_);
  // A failed fork leaves -1 here, and kill with -1 would signal every process the user may signal.
  // Waiting afterwards leaves no zombie behind.
  if (serverPid_ > 0) {
    ::kill(serverPid_, SIGTERM);
    ::waitpid(serverPid_, nullptr, 0);
  }
}

std::vector<std::uint32_t> VirtualScreen::viewableWindows(const std::string& title) {
  std::vector<std::uint32_t> found;
  if (!connection_) return found;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr));
  if (!tree) return found;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    auto attributes = reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    // The length counts units of four bytes, so up to 1024 bytes of the title are read.
    auto name = reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!name) continue;
    const std::string text(static_cast<const char*>(xcb_get_property_value(name.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
    if (text == title) found.push_back(children[i]);
  }
  return found;
}

QRect VirtualScreen::geometry(std::uint32_t window) {
  // The position is relative to the parent window; for a top-level window without a frame that is
  // its place on the screen.
  auto geometry = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  if (!geometry) return {};
  return QRect(geometry->x, geometry->y, geometry->width, geometry->height);
}

void VirtualScreen::requestClose(std::uint32_t window) {
  const auto atom = [this](const char* name) {
    auto interned = reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return interned ? interned->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom("WM_PROTOCOLS");
  event.data.data32[0] = atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers the event to the client that created the window.
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  // Requests are buffered, and no reply is awaited here that would send them out.
  xcb_flush(connection_);
}

QImage VirtualScreen::grab(std::uint32_t window) {
  const QRect area = geometry(window);
  if (area.isEmpty()) return {};
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  // The picture is taken from the root window, so whatever covers the rectangle is in it too.
  auto image = reply(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(area.x()),
                    static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                    static_cast<std::uint16_t>(area.height()), ~0u),
      nullptr));
  if (!image || image->depth != 24) return {};
  // A 24-bit screen hands out 32 bits per pixel, blue first: the layout of Format_RGB32.
  const QImage view(xcb_get_image_data(image.get()), area.width(), area.height(), area.width() * 4,
                    QImage::Format_RGB32);
  // The view only borrows the reply's memory, which is freed on return, so the pixels are copied.
  return view.copy();
}

}  // namespace velmora::testing

#pragma once

namespace velmora {

// A point of a shared document, in the units of the view that sent it.
struct PresencePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PresencePoint&, const PresencePoint&) = default;
};

// Left, top, width and height in the units of the document.
struct PresenceRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const PresenceRect&, const PresenceRect&) = default;
};

}  // namespace velmora

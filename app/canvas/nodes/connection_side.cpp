/*
 * Ties each side to its stored word and its outward unit vector; reading a word compares it with
 * what sideName returns, so both directions share one spelling.
 */
#include "app/canvas/nodes/connection_side.h"

namespace velmora {

const char* sideName(ConnectionSide side) {
  switch (side) {
    case ConnectionSide::top: return "top";
    case ConnectionSide::right: return "right";
    case ConnectionSide::bottom: return "bottom";
    case ConnectionSide::left: return "left";
  }
  // Every enumerator returns above; only a value outside the enum gets here.
  return "";
}

std::optional<ConnectionSide> sideFromName(std::string_view text) {
  for (const ConnectionSide side : kConnectionSides) {
    if (text == sideName(side)) return side;
  }
  return std::nullopt;
}

QPointF sideDirection(ConnectionSide side) {
  switch (side) {
    case ConnectionSide::top: return {0, -1};
    case ConnectionSide::right: return {1, 0};
    case ConnectionSide::bottom: return {0, 1};
    case ConnectionSide::left: return {-1, 0};
  }
  return {0, 0};
}

}  // namespace velmora

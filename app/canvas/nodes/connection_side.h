#pragma once

#include <QPointF>
#include <optional>
#include <string_view>

namespace velmora {

// A side of a node's body, where connections leave and arrive.
enum class ConnectionSide { top, right, bottom, left };
inline constexpr ConnectionSide kConnectionSides[] = {ConnectionSide::top, ConnectionSide::right,
                                                      ConnectionSide::bottom, ConnectionSide::left};

// "top", "right", "bottom" or "left", as a node's `connections` entries store it.
const char* sideName(ConnectionSide side);
// Exactly one of the four names, letter case included; anything else is no side.
std::optional<ConnectionSide> sideFromName(std::string_view text);
// The unit vector pointing out of the body from that side (y grows downwards).
QPointF sideDirection(ConnectionSide side);

}  // namespace velmora

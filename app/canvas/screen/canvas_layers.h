#pragma once

namespace velmora {

// The stacking of the brainstorm scene, bottom to top, in one place. Node views stack among
// themselves in list order inside their band (kNodes up to kNodes + 1).
namespace canvas_layers {
inline constexpr double kConnections = 10;
// What a gesture moves, over the connections that stay put.
inline constexpr double kMovingConnections = 11;
inline constexpr double kNodes = 20;
inline constexpr double kSelectionFrame = 30;
inline constexpr double kMarquee = 40;
inline constexpr double kPenStrokes = 50;
inline constexpr double kPeerSelections = 60;
inline constexpr double kPeerCursors = 70;
inline constexpr double kOffscreenPeerMarkers = 80;
}  // namespace canvas_layers

}  // namespace velmora

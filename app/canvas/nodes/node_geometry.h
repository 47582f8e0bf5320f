#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/canvas/nodes/connection_side.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// The room a node view keeps around its body for the selection ring, handles and anchors, in
// canvas units on every side.
inline constexpr double kNodeViewMargin = 36;

// A node's box in canvas units.
struct NodeBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const NodeBox&, const NodeBox&) = default;
};

// How far a rotated view box of width × height reaches beyond its unrotated bounds, per axis.
struct RotationMargin {
  double x = 0;
  double y = 0;
};
RotationMargin rotationMargin(double boxWidth, double boxHeight, double angle);

// The angle brought into (−π, π]. std::fmod keeps the sign of its first argument, so the angle is
// first brought into [0, 2π).
double normalizeAngle(double angle);

// The multiple of 15° nearest to the angle.
double snapAngleToStep(double angle);

enum class ResizeHandleId { topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right };

inline constexpr ResizeHandleId kResizeHandles[] = {
    ResizeHandleId::topLeft, ResizeHandleId::topRight, ResizeHandleId::bottomLeft, ResizeHandleId::bottomRight,
    ResizeHandleId::top,     ResizeHandleId::bottom,   ResizeHandleId::left,       ResizeHandleId::right,
};

inline constexpr double kMinNodeWidth = 40;
inline constexpr double kMaxNodeWidth = 500;
inline constexpr double kMinNodeHeight = 40;
inline constexpr double kMaxNodeHeight = 400;

// One step of a resize drag by (dx, dy) canvas units. A handle on the left or top keeps the
// opposite edge in place, also where the size hits its limit.
NodeBox applyResizeDelta(const NodeBox& box, ResizeHandleId handle, double dx, double dy);

// The top-left corner of a resize handle in the view's local box for a body of w × h.
struct LocalPoint {
  double x = 0;
  double y = 0;
};
LocalPoint resizeHandleTopLeft(ResizeHandleId handle, double w, double h);

// The middle of the body's side in the local box.
LocalPoint anchorCentre(ConnectionSide side, double w, double h);

// Corner radius of the body: a rectangle rounds at most 8, circles and pills are round ends.
double nodeCornerRadius(const MindMapNode& node);

// The border colour index: the preview when there is one, else the node's colour.
std::int64_t nodeBorderIndex(const MindMapNode& node, std::optional<std::int64_t> borderPreview);
// No border without a colour; otherwise the node's stroke width.
double nodeBorderWidth(const MindMapNode& node, std::optional<std::int64_t> borderPreview);

// How much of a node shows at `pixelsPerUnit` screen pixels to a canvas unit. Far out, where a
// node's body covers a few pixels, it is its filled shape alone: its shadow, border, outline and
// handles would be smudges under a pixel, and with a whole map in view there are thousands. Its
// text shows while it can be read. At a scale of 1 and above everything shows.
struct NodeDetail {
  bool decorated = true;  // shadow, border, outline and handles
  bool text = true;       // the label and the description
};
NodeDetail nodeDetailAt(const MindMapNode& node, double width, double height, double pixelsPerUnit);

}  // namespace velmora

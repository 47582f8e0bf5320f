/*
 * Computes a node's geometry and look from plain values, without keeping state. Box sizes and
 * drags are in canvas units and angles in radians. Handle and anchor places are relative to the
 * view's local box, in which the body starts kNodeViewMargin in from the left and top. Border
 * width follows from the border colour index, so a preview affects both.
 */
#include "app/canvas/nodes/node_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

// The rotated box spans w·|cos| + h·|sin| across; half of what exceeds the old width sticks out on
// each side. For 200 × 100 at 90° the width shrinks, so x is 0, and the height grows from 100 to
// 200, so y is 50.
RotationMargin rotationMargin(double boxWidth, double boxHeight, double angle) {
  const double c = std::abs(std::cos(angle));
  const double s = std::abs(std::sin(angle));
  return {std::max(0.0, (boxWidth * c + boxHeight * s - boxWidth) / 2),
          std::max(0.0, (boxWidth * s + boxHeight * c - boxHeight) / 2)};
}

// Examples: 3π/2 is above π and becomes −π/2, while −π becomes π, the end that belongs to the
// range.
double normalizeAngle(double angle) {
  constexpr double fullTurn = 2 * std::numbers::pi;
  double a = std::fmod(angle, fullTurn);
  if (a < 0) a += fullTurn;
  return a > std::numbers::pi ? a - fullTurn : a;
}

// 22° is 1.47 steps and gives 15°; 23° is 1.53 steps and gives 30°. The result is not brought into
// (−π, π].
double snapAngleToStep(double angle) {
  constexpr double step = std::numbers::pi / 12;
  return std::round(angle / step) * step;
}

namespace {

bool onLeft(ResizeHandleId h) {
  return h == ResizeHandleId::topLeft || h == ResizeHandleId::bottomLeft || h == ResizeHandleId::left;
}
bool onRight(ResizeHandleId h) {
  return h == ResizeHandleId::topRight || h == ResizeHandleId::bottomRight || h == ResizeHandleId::right;
}
bool onTop(ResizeHandleId h) {
  return h == ResizeHandleId::topLeft || h == ResizeHandleId::topRight || h == ResizeHandleId::top;
}
bool onBottom(ResizeHandleId h) {
  return h == ResizeHandleId::bottomLeft || h == ResizeHandleId::bottomRight || h == ResizeHandleId::bottom;
}

}  // namespace

// Corner handles take a branch in both blocks, edge handles in one, so the other axis stays
// unchanged.
NodeBox applyResizeDelta(const NodeBox& box, ResizeHandleId handle, double dx, double dy) {
  NodeBox next = box;
  if (onLeft(handle)) {
    next.width = std::clamp(box.width - dx, kMinNodeWidth, kMaxNodeWidth);
    // The shift uses the clamped width, not dx. With x 100, width 60 and dx 50 the width stops at
    // 40 and x becomes 120, so the right edge stays at 160.
    if (next.width != box.width) next.x = box.x + (box.width - next.width);
  } else if (onRight(handle)) {
    next.width = std::clamp(box.width + dx, kMinNodeWidth, kMaxNodeWidth);
  }
  if (onTop(handle)) {
    next.height = std::clamp(box.height - dy, kMinNodeHeight, kMaxNodeHeight);
    if (next.height != box.height) next.y = box.y + (box.height - next.height);
  } else if (onBottom(handle)) {
    next.height = std::clamp(box.height + dy, kMinNodeHeight, kMaxNodeHeight);
  }
  return next;
}

// Corner handles stand clear of the body and edge handles straddle its side: for w = 100 the body
// ends at x = 136, the top-right handle starts at 143 and the right one at 131.
LocalPoint resizeHandleTopLeft(ResizeHandleId handle, double w, double h) {
  switch (handle) {
    case ResizeHandleId::topLeft: return {19, 19};
    case ResizeHandleId::topRight: return {w + 43, 19};
    case ResizeHandleId::bottomLeft: return {19, h + 43};
    case ResizeHandleId::bottomRight: return {w + 43, h + 43};
    case ResizeHandleId::top: return {w / 2 + 31, 31};
    case ResizeHandleId::bottom: return {w / 2 + 31, h + 31};
    case ResizeHandleId::left: return {31, h / 2 + 31};
    case ResizeHandleId::right: return {w + 31, h / 2 + 31};
  }
  return {};
}

// The 36 equals kNodeViewMargin and must change with it. A 100 × 60 body has its right anchor at
// (136, 66).
LocalPoint anchorCentre(ConnectionSide side, double w, double h) {
  switch (side) {
    case ConnectionSide::top: return {w / 2 + 36, 36};
    case ConnectionSide::right: return {w + 36, h / 2 + 36};
    case ConnectionSide::bottom: return {w / 2 + 36, h + 36};
    case ConnectionSide::left: return {36, h / 2 + 36};
  }
  return {};
}

double nodeCornerRadius(const MindMapNode& node) {
  const std::string& shape = node.shape();
  if (shape == "rectangle") return std::clamp(node.fields().cornerRadius, 0.0, 8.0);
  // Half the height makes the left and right ends semicircles; the stored cornerRadius is ignored
  // for these shapes.
  if (shape == "circle" || shape == "pill") return node.height() / 2;
  return node.fields().cornerRadius;
}

NodeDetail nodeDetailAt(const MindMapNode& node, double width, double height, double pixelsPerUnit) {
  // A body's shorter side below this many pixels is a dot or a dash on screen.
  constexpr double kLeastDecoratedSide = 8;
  // Text whose letters are lower than this many pixels cannot be read.
  constexpr double kLeastReadableFontPixels = 4;
  // From here up, size and font no longer matter: even a tiny font counts as shown.
  if (pixelsPerUnit >= 1) return {};
  // The two limits are independent: a 100 × 40 body with font size 12 at scale 0.25 measures 10
  // pixels and keeps its decoration, but its 3-pixel text is hidden.
  return {.decorated = std::min(width, height) * pixelsPerUnit >= kLeastDecoratedSide,
          .text = node.fields().fontSize * pixelsPerUnit >= kLeastReadableFontPixels};
}

std::int64_t nodeBorderIndex(const MindMapNode& node, std::optional<std::int64_t> borderPreview) {
  return borderPreview ? *borderPreview : node.colorIndex();
}

double nodeBorderWidth(const MindMapNode& node, std::optional<std::int64_t> borderPreview) {
  // A negative preview index hides the border too, even when the node has a colour of its own.
  return nodeBorderIndex(node, borderPreview) < 0 ? 0.0 : node.fields().strokeWidth;
}

}  // namespace velmora

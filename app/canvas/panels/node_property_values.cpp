/*
 * Translates between a node's stored fields and the numbers the inspector's controls show and
 * send. A value goes out through inspectorValue unclamped, except rotation, and comes back through
 * withInspectorValue, which clamps it to inspectorRange and returns a changed copy. sameStoredNode
 * then tells the caller whether that copy is worth storing.
 */
#include "app/canvas/panels/node_property_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <nlohmann/json.hpp>

#include "app/canvas/layout/fit_text.h"
#include "app/canvas/nodes/node_geometry.h"
#include "app/canvas/painters/pen_geometry.h"

namespace velmora {

InspectorRange inspectorRange(InspectorField field, bool pen) {
  switch (field) {
    case InspectorField::corners:
      return {0, 50};
    case InspectorField::strokeWidth:
      return pen ? InspectorRange{1, 16} : InspectorRange{0, 8};
    case InspectorField::fontSize:
      return {8, 24};
    case InspectorField::width:
      return pen ? InspectorRange{1, 4000} : InspectorRange{60, 400};
    case InspectorField::height:
      return pen ? InspectorRange{1, 4000} : InspectorRange{40, 300};
    case InspectorField::rotation:
      return {-180, 180};
  }
  // Reached only by a value outside the enumerators; the range is then 0 to 0.
  return {};
}

double inspectorValue(const MindMapNode& node, InspectorField field) {
  switch (field) {
    case InspectorField::corners:
      return node.cornerRadius();
    case InspectorField::strokeWidth:
      return node.strokeWidth();
    case InspectorField::fontSize:
      return node.fontSize();
    case InspectorField::width:
      return node.width();
    case InspectorField::height:
      return node.height();
    case InspectorField::rotation:
      // Stored radians become whole degrees: about 0.7854 shows as 45.
      return std::clamp(std::round(normalizeAngle(node.rotation()) * 180 / std::numbers::pi), -180.0, 180.0);
  }
  return 0;
}

double sliderPosition(double value, InspectorRange range) { return std::clamp(value, range.min, range.max); }

std::string inspectorValueText(double value) {
  // Halves round away from zero, so 2.5 reads "3" and -2.5 reads "-3"; going through an integer
  // also keeps -0.3 from reading "-0".
  const long long rounded = std::llround(value);
  return std::to_string(rounded);
}

MindMapNode withInspectorValue(const MindMapNode& node, InspectorField field, double value) {
  // The node's own kind picks the limits: a width of 500 stays 500 on a pen stroke but becomes 400
  // on another node.
  const InspectorRange range = inspectorRange(field, isPenNode(node));
  const double kept = std::clamp(value, range.min, range.max);
  switch (field) {
    case InspectorField::corners:
      return node.copyWith({.cornerRadius = kept});
    case InspectorField::strokeWidth:
      return node.copyWith({.strokeWidth = kept});
    case InspectorField::fontSize:
      return node.copyWith({.fontSize = kept});
    case InspectorField::width:
      return node.copyWith({.width = kept});
    case InspectorField::height:
      return node.copyWith({.height = kept});
    case InspectorField::rotation:
      return node.copyWith({.rotation = kept * std::numbers::pi / 180});
  }
  return node;
}

std::optional<MindMapNode> fittedToText(const MindMapNode& node) {
  const std::optional<QSizeF> size = fitTextSize(node);
  if (!size) return std::nullopt;
  return node.copyWith({.width = size->width(), .height = size->height()});
}

MindMapNode withoutImage(const MindMapNode& node) { return node.copyWith({.imagePath = std::nullopt}); }

// Compares the JSON forms, so a difference that nodeToJson does not write counts as none.
bool sameStoredNode(const MindMapNode& a, const MindMapNode& b) { return nodeToJson(a) == nodeToJson(b); }

}  // namespace velmora

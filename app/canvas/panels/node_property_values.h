#pragma once

#include <optional>
#include <string>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// What a control of the node inspector changes.
enum class InspectorField { corners, strokeWidth, fontSize, width, height, rotation };

struct InspectorRange {
  double min = 0;
  double max = 0;
  friend bool operator==(const InspectorRange&, const InspectorRange&) = default;
};

// A stepper click moves its value by this much.
inline constexpr double kInspectorStep = 10;

// The range a field may take for a pen stroke or another node. Pen strokes may be drawn much
// larger than a labelled box, and their line is never thinner than one unit. Rotation is in
// degrees.
InspectorRange inspectorRange(InspectorField field, bool pen);

// The value a control shows for the node before the range applies: rotation as the angle
// brought into −180..180 degrees and rounded; every other field as stored.
double inspectorValue(const MindMapNode& node, InspectorField field);

// Where a slider's thumb rests for a value: the value kept within the range, so a border width
// set elsewhere beyond the slider's end shows the thumb at that end.
double sliderPosition(double value, InspectorRange range);

// The label beside a slider or inside a stepper: the value itself (not kept in range) rounded.
std::string inspectorValueText(double value);

// The copy of the node whose field takes the value, kept within the field's range; rotation
// is given in degrees and stored in radians.
MindMapNode withInspectorValue(const MindMapNode& node, InspectorField field, double value);

// The node sized to hold its label, or none when fitting gives no size (image nodes).
std::optional<MindMapNode> fittedToText(const MindMapNode& node);

// The node without its picture.
MindMapNode withoutImage(const MindMapNode& node);

// True when both copies would be stored alike, so a control that changes nothing records no
// undo step.
bool sameStoredNode(const MindMapNode& a, const MindMapNode& b);

}  // namespace velmora

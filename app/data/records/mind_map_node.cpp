/*
 * Converts canvas nodes to and from JSON and derives changed nodes from existing ones. Since nodes
 * share immutable fields, a change copies the fields out, edits the copy and wraps it in a new
 * node, leaving every other holder of the old fields untouched. The reader fills in defaults for
 * most fields, while the writer puts out all but absent pen points.
 */
#include "app/data/records/mind_map_node.h"

#include "app/data/records/json_fields.h"

namespace velmora {

MindMapNode MindMapNode::copyWith(Changes changes) const {
  // Copies the fields themselves, not the shared pointer. The result therefore has a new address
  // even when no change is given, and a comparison by address takes it for a changed node.
  Fields f = *fields_;
  replaceIfGiven(f.label, changes.label);
  replaceIfGiven(f.colorIndex, changes.colorIndex);
  replaceIfGiven(f.parentId, changes.parentId);
  replaceIfGiven(f.x, changes.x);
  replaceIfGiven(f.y, changes.y);
  replaceIfGiven(f.shape, changes.shape);
  // A plain optional has one empty state and cannot tell "leave alone" from "set to none".
  // imagePath and description use ReplaceOrClear for that reason.
  std::move(changes.imagePath).applyTo(f.imagePath);
  replaceIfGiven(f.width, changes.width);
  replaceIfGiven(f.height, changes.height);
  replaceIfGiven(f.connectedTo, changes.connectedTo);
  std::move(changes.description).applyTo(f.description);
  replaceIfGiven(f.cornerRadius, changes.cornerRadius);
  replaceIfGiven(f.strokeColorIndex, changes.strokeColorIndex);
  replaceIfGiven(f.strokeWidth, changes.strokeWidth);
  replaceIfGiven(f.fontSize, changes.fontSize);
  replaceIfGiven(f.connections, changes.connections);
  replaceIfGiven(f.rotation, changes.rotation);
  replaceIfGiven(f.opacity, changes.opacity);
  replaceIfGiven(f.fillColorIndex, changes.fillColorIndex);
  replaceIfGiven(f.penPoints, changes.penPoints);
  return MindMapNode(std::move(f));
}

Json nodeToJson(const MindMapNode& node) {
  Json json = {
      {"id", node.id()},
      {"label", node.label()},
      {"colorIndex", node.colorIndex()},
      {"size", node.size()},
      {"parentId", jsonOrNull(node.parentId())},
      {"x", node.x()},
      {"y", node.y()},
      {"mindmapId", node.mindmapId()},
      {"shape", node.shape()},
      {"imagePath", jsonOrNull(node.imagePath())},
      {"width", node.width()},
      {"height", node.height()},
      {"connectedTo", node.connectedTo()},
      {"description", jsonOrNull(node.description())},
      {"cornerRadius", node.cornerRadius()},
      {"strokeColorIndex", node.strokeColorIndex()},
      {"strokeWidth", node.strokeWidth()},
      {"fontSize", node.fontSize()},
      {"connections", node.connections()},
      {"rotation", node.rotation()},
      {"opacity", node.opacity()},
      {"fillColorIndex", node.fillColorIndex()},
  };
  // Added after the other keys, since ordered_json keeps insertion order. Other empty optionals
  // are written as null, but this key is left out.
  if (node.penPoints()) json["penPoints"] = *node.penPoints();
  return json;
}

MindMapNode nodeFromJson(const Json& json) {
  const JsonFields in(json);
  // A record with only id, label, x, y and mindmapId gives a "medium", "rounded" node of 140 by
  // 60. The defaults for cornerRadius, fontSize, opacity and the like repeat the initializers in
  // Fields, so change both together or loaded nodes will differ from newly made ones.
  return MindMapNode({
      .id = in.requiredText("id"),
      .label = in.requiredText("label"),
      .colorIndex = in.integerOr("colorIndex", 0),
      .size = in.textOr("size", "medium"),
      .parentId = in.optionalText("parentId"),
      .x = in.requiredReal("x"),
      .y = in.requiredReal("y"),
      .mindmapId = in.requiredText("mindmapId"),
      .shape = in.textOr("shape", "rounded"),
      .imagePath = in.optionalText("imagePath"),
      .width = in.realOr("width", 140.0),
      .height = in.realOr("height", 60.0),
      .connectedTo = in.textList("connectedTo"),
      .description = in.optionalText("description"),
      .cornerRadius = in.realOr("cornerRadius", 12.0),
      .strokeColorIndex = in.integerOr("strokeColorIndex", -1),
      .strokeWidth = in.realOr("strokeWidth", 2.0),
      .fontSize = in.realOr("fontSize", 12.0),
      .connections = in.textList("connections"),
      .rotation = in.realOr("rotation", 0.0),
      .opacity = in.realOr("opacity", 0.15),
      .fillColorIndex = in.integerOr("fillColorIndex", -1),
      .penPoints = in.optionalText("penPoints"),
  });
}

}  // namespace velmora

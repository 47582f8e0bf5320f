/*
 * Supplies the steps for copying a brainstorm's nodes. `nodeOperationsOf` wraps the node holder in
 * callbacks that create and update nodes. Once every node has a copy and the id map is complete,
 * `linkedCopy` aims each copy's links at the other copies, using `remapConnection` for the
 * colon-separated entries.
 */
#include "app/model/library/node_copies.h"


#include "app/model/canvas/mind_map_nodes_notifier.h"

namespace velmora {
namespace {

// Every part, empty ones included: "a::b" has three.
std::vector<std::string> splitAtColons(const std::string& entry) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t colon = entry.find(':'); colon != std::string::npos; colon = entry.find(':', start)) {
    parts.push_back(entry.substr(start, colon - start));
    start = colon + 1;
  }
  parts.push_back(entry.substr(start));
  return parts;
}

// None covers both a missing id and an id that has no copy; callers drop the link in either case.
std::optional<std::string> mapped(const std::optional<std::string>& id, const NodeIdMap& copies) {
  if (!id) return std::nullopt;
  const auto found = copies.find(*id);
  if (found == copies.end()) return std::nullopt;
  return found->second;
}

}  // namespace

NodeOperations nodeOperationsOf(MindMapNodesNotifier& nodes) {
  return {.nodes = nodes.state(),
          .nodeFactory =
              [&nodes](const MindMapNode& like, const std::string& brainstormId) {
                // The callbacks hold `nodes` by reference, so the holder must outlive them.
                // Styling such as corner radius and pen points is not passed here; `linkedCopy`
                // adds it.
                return nodes.addNode(like.colorIndex(), like.label(), brainstormId, like.x(), like.y(),
                                     {.shape = like.shape(),
                                      .size = like.size(),
                                      .width = like.width(),
                                      .height = like.height(),
                                      .imagePath = like.imagePath(),
                                      .description = like.description()});
              },
          .updateNode = [&nodes](const MindMapNode& node) { nodes.updateNode(node); }};
}

std::optional<std::string> remapConnection(const std::string& entry, const NodeIdMap& copies) {
  const std::vector<std::string> parts = splitAtColons(entry);
  // Only the first part is a node id; the rest is kept as it is, empty parts included. If n1 was
  // copied to n7, "n1::b" becomes "n7::b", while "n1:a" has two parts and is dropped.
  if (parts.size() < 3) return std::nullopt;
  const std::optional<std::string> target = mapped(parts.front(), copies);
  if (!target) return std::nullopt;
  std::string remapped = *target;
  for (std::size_t i = 1; i < parts.size(); ++i) remapped += ":" + parts[i];
  return remapped;
}

MindMapNode linkedCopy(const MindMapNode& source, const MindMapNode& fresh, const NodeIdMap& copies) {
  // Starts from the fresh node, so its new id and brainstorm stay; links and styling are then
  // taken from the source.
  MindMapNode::Fields fields = fresh.fields();
  // A parent that was not copied becomes none, so the copy never points back at a source node.
  fields.parentId = mapped(source.parentId(), copies);
  fields.connectedTo.clear();
  for (const std::string& target : source.connectedTo()) {
    if (std::optional<std::string> copy = mapped(target, copies)) fields.connectedTo.push_back(std::move(*copy));
  }
  fields.connections.clear();
  for (const std::string& entry : source.connections()) {
    if (std::optional<std::string> copy = remapConnection(entry, copies)) fields.connections.push_back(std::move(*copy));
  }
  fields.cornerRadius = source.cornerRadius();
  fields.strokeColorIndex = source.strokeColorIndex();
  fields.strokeWidth = source.strokeWidth();
  fields.fontSize = source.fontSize();
  fields.rotation = source.rotation();
  fields.opacity = source.opacity();
  fields.fillColorIndex = source.fillColorIndex();
  fields.penPoints = source.penPoints();
  return MindMapNode(std::move(fields));
}

}  // namespace velmora

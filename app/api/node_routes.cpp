// The nodes of a brainstorm canvas.
#include <algorithm>

#include "app/api/api_router.h"
#include "app/api/body_keys.h"
#include "app/api/build_api_router.h"
#include "app/api/route_support.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"

namespace velmora {
namespace {

// Gives a copy, so the caller's node does not change or dangle when a later update alters the
// list. An unknown id gives none.
std::optional<MindMapNode> findNode(StateContainer& container, std::string_view id) {
  const std::vector<MindMapNode>& nodes = container.read(nodesProvider);
  const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const MindMapNode& node) { return node.id() == id; });
  if (found == nodes.end()) return std::nullopt;
  return *found;
}

// The node as stored after a change, for the answer.
ApiResponse nodeAnswer(StateContainer& container, const MindMapNode& changed) {
  // Reads the list again, so the answer shows what the notifier made of the change; the node
  // passed in serves only when the list no longer holds its id.
  const MindMapNode stored = findNode(container, changed.id()).value_or(changed);
  return jsonResponse({{"node", nodeToJson(stored)}});
}

// The style keys that a new node may set and a change may replace.
void readStyle(const nlohmann::ordered_json& body, MindMapNode::Changes& changes) {
  // Sets these five fields and no others, so the patch route can fill the rest of the changes
  // first and call this afterwards.
  changes.fontSize = realKey(body, "fontSize");
  changes.cornerRadius = realKey(body, "cornerRadius");
  changes.strokeWidth = realKey(body, "strokeWidth");
  changes.strokeColorIndex = wholeNumberKey(body, "strokeColorIndex");
  changes.opacity = realKey(body, "opacity");
}

}  // namespace

// Each handler captures the container by reference, so none may run after the container is gone.
// The changing routes keep one order: read the body if they take one, ask refusalForViewer, and
// only then change a node. A malformed body or a refusal therefore leaves the nodes as they were.
void addNodeRoutes(ApiRouter& router, StateContainer& container) {
  // Nodes of any space: the brainstorm id alone picks them.
  router.get("/brainstorms/<id>/nodes", [&container](const RouteCall& call) {
    std::vector<MindMapNode> shown;
    for (const MindMapNode& node : container.read(nodesProvider)) {
      if (node.mindmapId() == call.id) shown.push_back(node);
    }
    // The matching nodes are copied above and moved into the callback, which then needs neither
    // the container nor the live list to build the JSON.
    return laterJsonResponse([shown = std::move(shown)] {
      nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
      for (const MindMapNode& node : shown) nodes.push_back(nodeToJson(node));
      return nlohmann::ordered_json{{"nodes", std::move(nodes)}};
    });
  });

  // Creating a node skips the holder's right, as the canvas asks it before its own create
  // command; this route asks it the same way. The brainstorm id is not checked.
  router.post("/brainstorms/<id>/nodes", [&container](const RouteCall& call) {
    const nlohmann::ordered_json body = readJsonBody(call.request);
    std::string label = textKey(body, "label").value_or("");
    const std::int64_t colorIndex = wholeNumberKey(body, "colorIndex").value_or(0);
    const double x = realKey(body, "x").value_or(0);
    const double y = realKey(body, "y").value_or(0);
    MindMapNodesNotifier::NodeOptions options{.shape = textKey(body, "shape").value_or("rounded"),
                                              .width = realKey(body, "width").value_or(140),
                                              .height = realKey(body, "height").value_or(60),
                                              .parentId = textKey(body, "parentId"),
                                              .description = textKey(body, "description")};
    MindMapNode::Changes style;
    readStyle(body, style);
    // An unknown brainstorm id gives no owning space, so the right in the current space alone
    // decides here.
    if (auto refused = refusalForViewer(container, spaceOfBrainstorm(container, call.id))) return *refused;
    MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
    const MindMapNode created = nodes.addNode(colorIndex, std::move(label), call.id, x, y, std::move(options));
    // The options of addNode carry no style, so the node is created first and then updated with
    // the style keys. The update runs even when the body names none of them.
    const MindMapNode styled = created.copyWith(std::move(style));
    nodes.updateNode(styled);
    return nodeAnswer(container, styled);
  });

  // Only the keys given change; absent and null ones leave their fields.
  router.patch("/nodes/<id>", [&container](const RouteCall& call) {
    const nlohmann::ordered_json body = readJsonBody(call.request);
    MindMapNode::Changes changes{.label = textKey(body, "label"),
                                 .colorIndex = wholeNumberKey(body, "colorIndex"),
                                 .x = realKey(body, "x"),
                                 .y = realKey(body, "y"),
                                 .shape = textKey(body, "shape"),
                                 .width = realKey(body, "width"),
                                 .height = realKey(body, "height"),
                                 .rotation = realKey(body, "rotation")};
    // Assigned only when the body gives a text, so that an absent or null description does not
    // touch this field of the changes.
    if (std::optional<std::string> description = textKey(body, "description")) changes.description = std::move(*description);
    readStyle(body, changes);
    // Asked before the lookup, so a viewer in the current space gets 403 even for an unknown id,
    // while a user who may edit gets the 404 below.
    if (auto refused = refusalForViewer(container, spaceOfNode(container, call.id))) return *refused;
    const std::optional<MindMapNode> node = findNode(container, call.id);
    if (!node) return jsonError(kNotFound, "node not found");
    const MindMapNode changed = node->copyWith(std::move(changes));
    container.notifier(nodesProvider).updateNode(changed);
    return nodeAnswer(container, changed);
  });

  // The node is not looked up first, so this route has no 404 of its own: after the viewer check,
  // the answer is ok whenever deleteNode returns.
  router.remove("/nodes/<id>", [&container](const RouteCall& call) {
    if (auto refused = refusalForViewer(container, spaceOfNode(container, call.id))) return *refused;
    container.notifier(nodesProvider).deleteNode(call.id);
    return jsonResponse({{"ok", true}});
  });

  // The entry belongs to the source node; neither the target nor the sides are checked.
  router.post("/nodes/<id>/connect", [&container](const RouteCall& call) {
    const nlohmann::ordered_json body = readJsonBody(call.request);
    const std::optional<std::string> toId = textKey(body, "toId");
    const std::string fromSide = textKey(body, "fromSide").value_or("right");
    const std::string toSide = textKey(body, "toSide").value_or("left");
    // Comes before the viewer check, so a body without "toId" gets 400 whatever the user's role
    // is.
    if (!toId) return jsonError(kBadRequest, "toId required");
    if (auto refused = refusalForViewer(container, spaceOfNode(container, call.id))) return *refused;
    const std::optional<MindMapNode> node = findNode(container, call.id);
    if (!node) return jsonError(kNotFound, "from node not found");
    // With the default sides, a connection to "n2" is stored as "n2:right:left".
    const std::string entry = *toId + ":" + fromSide + ":" + toSide;
    std::vector<std::string> connections = node->connections();
    // Compares the whole entry, sides included: repeating "n2:right:left" changes nothing and
    // still answers ok, while "n2:bottom:top" is added as a second connection to the same node.
    if (std::find(connections.begin(), connections.end(), entry) != connections.end()) {
      return jsonResponse({{"ok", true}, {"note", "already connected"}});
    }
    // The entry goes at the end of a copy of the list, and that copy then replaces the node's
    // whole list, so the earlier connections have to be in it.
    connections.push_back(entry);
    container.notifier(nodesProvider).updateNode(node->copyWith({.connections = std::move(connections)}));
    return jsonResponse({{"ok", true}});
  });
}

}  // namespace velmora

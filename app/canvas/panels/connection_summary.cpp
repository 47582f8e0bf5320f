/*
 * Describes one connection in words: the label and side of each end, plus the colour index stored
 * with it. summarizeConnection finds both nodes, then searches the source node's entries for the
 * route's key and reads the colour from the match.
 */
#include "app/canvas/panels/connection_summary.h"

#include <charconv>

#include "app/canvas/painters/connection_geometry.h"

namespace velmora {

namespace {

// The result points into `nodes` and is valid only while that vector is unchanged.
const MindMapNode* firstNodeWithId(const std::vector<MindMapNode>& nodes, const std::string& id) {
  for (const MindMapNode& node : nodes) {
    if (node.id() == id) return &node;
  }
  return nullptr;
}

std::string connectionEndText(const MindMapNode* node, ConnectionSide side) {
  return (node ? node->label() : std::string("?")) + " (" + sideName(side) + ")";
}

}  // namespace

// Reads the fourth colon-separated field: "a:b:c:7:x" gives 7. Too few fields, an empty field,
// stray characters or a number too large for 64 bits give −1.
std::int64_t connectionEntryColor(const std::string& entry) {
  std::size_t start = 0;
  for (int colon = 0; colon < 3; ++colon) {
    start = entry.find(':', start);
    if (start == std::string::npos) return -1;
    ++start;
  }
  const std::size_t end = entry.find(':', start);
  const std::string_view part(entry.data() + start, (end == std::string::npos ? entry.size() : end) - start);
  std::int64_t value = 0;
  const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (part.empty() || error != std::errc() || last != part.data() + part.size()) return -1;
  return value;
}

ConnectionSummary summarizeConnection(const ConnectionRoute& route, const std::vector<MindMapNode>& nodes) {
  const MindMapNode* source = firstNodeWithId(nodes, route.sourceId);
  const MindMapNode* target = firstNodeWithId(nodes, route.targetId);
  ConnectionSummary summary{connectionEndText(source, route.fromSide), connectionEndText(target, route.toSide), -1,
                            source != nullptr};
  // The entries belong to the source node, so without it the colour stays −1.
  if (!source) return summary;
  const std::string key = connectionKey(route);
  for (const std::string& entry : source->connections()) {
    if (entryKey(entry) == key) {
      summary.colorIndex = connectionEntryColor(entry);
      // The first matching entry decides, even if its colour cannot be read.
      break;
    }
  }
  return summary;
}

}  // namespace velmora

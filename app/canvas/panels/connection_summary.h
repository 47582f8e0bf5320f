#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/canvas/nodes/connection_route.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// What the connection inspector says about a connection: its two ends as "<label> (<side>)",
// "?" for an end that no longer exists, and the colour of its first entry (−1 for none).
struct ConnectionSummary {
  std::string sourceText;
  std::string targetText;
  std::int64_t colorIndex = -1;
  bool sourceExists = false;
};

ConnectionSummary summarizeConnection(const ConnectionRoute& route, const std::vector<MindMapNode>& nodes);

// The colour part of an entry: its fourth part when that reads wholly as a decimal integer,
// else −1.
std::int64_t connectionEntryColor(const std::string& entry);

}  // namespace velmora

#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// One brainstorm file as read; image keys in the file's order, values checked Base64 text.
struct ImportedBrainstorm {
  std::string name;
  std::optional<std::string> description;
  std::int64_t colorIndex = 0;
  std::vector<MindMapNode> nodes;
  std::vector<std::pair<std::string, std::string>> images;
  // Image keys whose extension names no picture type: their bytes are never written.
  std::vector<std::string> skippedImages;
};

struct ImportEntry {
  std::vector<std::string> folderPath;  // empty: the import's target itself
  ImportedBrainstorm brainstorm;
};

struct ImportBatch {
  std::vector<ImportEntry> entries;
  std::vector<std::vector<std::string>> folderPaths;
  bool empty() const { return entries.empty() && folderPaths.empty(); }
};

struct ImportResult {
  std::int64_t brainstormsCreated = 0;
  std::int64_t foldersCreated = 0;
  std::optional<std::string> lastBrainstormId;
  std::optional<std::string> firstName;
};

// A file or zip entry that cannot be taken in; the message is the plain reason for the user.
class ImportFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velmora

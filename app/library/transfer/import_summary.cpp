/*
 * Turns an import's counts and failures into one line of text, collecting only the parts that
 * apply before joining them, so a missing part leaves no stray separator.
 */
#include "app/library/transfer/import_summary.h"

namespace velmora {
namespace {

std::string joinedWith(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

}  // namespace

std::string importSummaryText(const ImportResult& result, const std::vector<std::string>& unreadable) {
  std::vector<std::string> parts;
  // A single brainstorm is shown by name and adds nothing when `firstName` is empty; two or more
  // are only counted.
  if (result.brainstormsCreated == 1 && result.firstName) {
    parts.push_back("\u201C" + *result.firstName + "\u201D imported");
  } else if (result.brainstormsCreated > 1) {
    parts.push_back(std::to_string(result.brainstormsCreated) + " brainstorms imported");
  }
  if (result.foldersCreated > 0) parts.push_back(std::to_string(result.foldersCreated) + " folders created");
  if (!unreadable.empty()) parts.push_back("Not readable: " + joinedWith(unreadable, ", "));
  return joinedWith(parts, " \u00B7 ");
}

}  // namespace velmora

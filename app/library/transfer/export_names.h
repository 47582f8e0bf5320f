#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace velmora {

// A name that every file system accepts as one path part: runs of characters that separate or
// are forbidden in paths become one "_". A leading "." also becomes "_", since the import skips
// hidden names and the brainstorm or folder would be lost on the way back.
std::string sanitizeFileName(std::string_view name);

// The chosen path with ".velmora" appended unless it already ends that way (in any case).
std::string ensureExportExtension(std::string_view path);

// The names already used in each directory of one zip, compared without case.
class UniqueEntryNames {
 public:
  // The sanitised name with the ending, or "<name> (2)<ending>", "(3)", … when that is taken in
  // the directory; the accepted name is recorded for it.
  std::string take(const std::string& directory, const std::string& sanitizedName, std::string_view ending);

 private:
  std::map<std::string, std::set<std::string>> used_;
};

}  // namespace velmora

#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Whole-file access for the small JSON files of the data folder. Failures throw
// std::system_error naming the path.

std::string readWholeFile(const std::string& path);

// Replaces the file's content with bytes and flushes it to the disk before returning. The file is
// owner-only (0600) on Linux, also when it existed with wider rights, since it may hold secrets.
void writeOwnerOnlyFile(const std::string& path, std::string_view bytes);

}  // namespace velmora

#include "app/platform/file_paths.h"

#include <filesystem>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velmora {

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != kPathSeparator && path.back() != '/') {
    path += kPathSeparator;
  }
  path += name;
  return path;
}

void createFolders(const std::string& path) {
  namespace fs = std::filesystem;
  std::vector<fs::path> created;
  for (fs::path folder(path); !folder.empty() && !fs::exists(folder); folder = folder.parent_path()) {
    created.push_back(folder);
    if (folder == folder.parent_path()) break;
  }
  fs::create_directories(path);
#ifndef _WIN32
  for (const fs::path& folder : created) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  }
  // A new folder is on the disk only once the folder that holds it is: without this a power
  // loss could take back a profile folder together with every box file flushed inside it.
  // Parents first, so each entry lands in a folder that is there.
  for (auto folder = created.rbegin(); folder != created.rend(); ++folder) {
    const fs::path parent = folder->has_parent_path() ? folder->parent_path() : fs::path(".");
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fsync(fd);
    ::close(fd);
  }
#endif
}

std::string_view operatingSystemName() {
#if defined(_WIN32)
  return "windows";
#elif defined(__APPLE__)
  return "macos";
#else
  return "linux";
#endif
}

}  // namespace velmora

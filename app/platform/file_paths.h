#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The platform's path separator: the program's paths were first written for Windows ("\"),
// here they are joined with whatever the running platform uses.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// folder + separator + name; a folder that already ends in a separator gets no second one.
std::string joinPath(std::string_view folder, std::string_view name);

// Creates a folder with any missing parents. Folders created here are owner-only (0700) on
// Linux, since the data folder holds a user's private planner data. Throws std::system_error.
void createFolders(const std::string& path);

// The operating system's name as the runtime reports it ("linux", "windows", "macos").
std::string_view operatingSystemName();

}  // namespace velmora

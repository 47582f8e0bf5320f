#pragma once

#include <span>
#include <string>

namespace velmora {

// The program's own files in its data folder (boxes, locks, the log, the picture caches) are
// opened through here. A symbolic link put in the place of one of them would have the program
// write to whatever it points at, outside the data folder; so the last part of the path is
// never followed, and only a regular file is taken. Files created here are owner-only (0600).

// open(2) with O_NOFOLLOW and O_CLOEXEC, then a check that the file is a regular one.
// Returns the descriptor, or -1 with errno set (ELOOP for a link, EINVAL for anything else that
// is not a regular file, such as a folder or a pipe). Async-signal-safe.
int openOwnFile(const std::string& path, int flags) noexcept;

// A std::system_error for the failure of openOwnFile (errno): "<what> <path>: <reason>", the
// reason naming a link or a file that is not a regular one in plain words.
[[noreturn]] void throwOwnFileError(const std::string& what, const std::string& path);

// True when the path names a regular file itself, not through a link.
bool isOwnRegularFile(const std::string& path) noexcept;

// Writes the file whole or not at all: into a new file beside it, flushed, then renamed into
// its place. A link in its place is replaced, never followed. Throws std::system_error.
void writeOwnFileWhole(const std::string& path, std::span<const char> bytes);

}  // namespace velmora

/*
 * Opens and replaces the program's files without following a link in the last part of the path.
 * openOwnFile reports failure through errno, which throwOwnFileError turns into an exception, so
 * nothing that may change errno belongs between the two. writeOwnFileWhole builds on both: it
 * fills a temporary file beside the target, flushes it and then renames it into place.
 */
#include "app/platform/own_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {

#ifdef _WIN32
// Windows has no O_NOFOLLOW; links there need rights that the program's folders do not hand out.
int openOwnFile(const std::string& path, int flags) noexcept {
  return ::_open(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

bool isOwnRegularFile(const std::string& path) noexcept {
  struct _stat64 info;
  return ::_stat64(path.c_str(), &info) == 0 && (info.st_mode & _S_IFREG) != 0;
}
#else
int openOwnFile(const std::string& path, int flags) noexcept {
  // Not blocking in the open: a pipe in a file's place would wait for a writer forever.
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // Set after the close, which could overwrite it; throwOwnFileError words its reason by this
    // value.
    errno = EINVAL;
    return -1;
  }
  // O_NONBLOCK was only for the open, so it is taken off again unless the caller asked for it.
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool isOwnRegularFile(const std::string& path) noexcept {
  struct stat info;
  // lstat looks at the link itself, where stat would report the file behind it.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
#endif

void throwOwnFileError(const std::string& what, const std::string& path) {
  // Read before the strings are built, since allocating may change errno.
  const int error = errno;
  std::string reason;
  if (error == ELOOP) {
    reason = ": is a symbolic link, not a file of its own";
  } else if (error == EINVAL) {
    reason = ": is not a regular file";
  }
  if (reason.empty()) throw std::system_error(error, std::generic_category(), what + " " + path);
  throw std::system_error(error, std::generic_category(), what + " " + path + reason);
}

void writeOwnFileWhole(const std::string& path, std::span<const char> bytes) {
#ifdef _WIN32
  const std::string temporary = path + ".neu";
#else
  // The process id keeps two processes that write the same target from sharing one temporary file.
  const std::string temporary = path + ".neu." + std::to_string(::getpid());
  ::unlink(temporary.c_str());  // left by a process of this id that ended halfway
#endif
  // O_EXCL makes the open fail if the name is taken, so the bytes always go into a new, empty
  // file.
  const int fd = openOwnFile(temporary, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) throwOwnFileError("Could not create", temporary);
  bool written = true;
  for (std::size_t done = 0; written && done < bytes.size();) {
#ifdef _WIN32
    const int n = ::_write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
#else
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
#endif
    // A write may take only part of the bytes; the loop goes on from done, and an interrupted call
    // is simply repeated.
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      // A write of 0 bytes sets no errno, so one is supplied for the error text.
      if (n == 0) errno = ENOSPC;
      written = false;
    }
  }
#ifdef _WIN32
  const bool flushed = written && ::_commit(fd) == 0;
  const int error = errno;
  ::_close(fd);
  if (flushed) ::_unlink(path.c_str());
  const bool renamed = flushed && std::rename(temporary.c_str(), path.c_str()) == 0;
#else
  // Flushed before the rename, so that the name does not come to stand for content that a power
  // loss could still take away.
  const bool flushed = written && ::fdatasync(fd) == 0;
  const int error = errno;
  ::close(fd);
  const bool renamed = flushed && ::rename(temporary.c_str(), path.c_str()) == 0;
#endif
  if (!renamed) {
    // After a failed write or flush the reason is the errno saved before the close; after a failed
    // rename it is the current one. It is put back below because unlink may change it.
    const int failure = flushed ? errno : error;
    ::unlink(temporary.c_str());
    errno = failure;
    throwOwnFileError("Could not write", path);
  }
}

}  // namespace velmora

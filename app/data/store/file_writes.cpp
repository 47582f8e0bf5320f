/*
 * Wraps the system calls that change files and reports those that succeed to an optional log, held
 * in one process-wide atomic pointer. Each wrapper makes its call first and tells the log after,
 * except closing, which tells it beforehand. A failed call is not logged, and failWith turns the
 * errno it leaves into an exception.
 */
#include "app/data/store/file_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "app/platform/own_file.h"

namespace velmora::store {
namespace {

std::atomic<FileWriteLog*> writeLog{nullptr};

FileWriteLog* activeWriteLog() { return writeLog.load(std::memory_order_acquire); }

}  // namespace

// The release pairs with the acquire in activeWriteLog, so a thread that sees the pointer also
// sees the log object fully built.
void setFileWriteLog(FileWriteLog* log) { writeLog.store(log, std::memory_order_release); }

int openStoreFile(const std::string& path, int flags) {
  const int fd = openOwnFile(path, flags);
  if (fd >= 0 && activeWriteLog()) activeWriteLog()->opened(fd, path, flags);
  return fd;
}

int duplicateStoreFile(int fd) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy >= 0 && activeWriteLog()) activeWriteLog()->duplicated(fd, copy);
  return copy;
}

void closeStoreFile(int fd) {
  if (fd < 0) return;
  // Logged before the close: once the number is free, another thread's open may get it, and that
  // opened could reach the log ahead of this closed.
  if (activeWriteLog()) activeWriteLog()->closed(fd);
  ::close(fd);
}

bool writeAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset) {
  ssize_t written;
  do {
    written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
  } while (written < 0 && errno == EINTR);
  // A short write is no error to pwrite, so errno is set here: 60 of 100 bytes written gives
  // ENOSPC and false, and those 60 are not logged.
  if (written >= 0 && static_cast<std::size_t>(written) != bytes.size()) errno = ENOSPC;
  const bool whole = written >= 0 && static_cast<std::size_t>(written) == bytes.size();
  if (whole && activeWriteLog()) activeWriteLog()->wrote(fd, offset, bytes);
  return whole;
}

bool truncateTo(int fd, std::int64_t length) {
  int result;
  do {
    result = ::ftruncate(fd, length);
  } while (result != 0 && errno == EINTR);
  if (result == 0 && activeWriteLog()) activeWriteLog()->truncated(fd, length);
  return result == 0;
}

bool flushData(int fd) {
  const bool flushed = ::fdatasync(fd) == 0;
  if (flushed && activeWriteLog()) activeWriteLog()->flushed(fd);
  return flushed;
}

bool renameFile(const std::string& from, const std::string& to) {
  const bool renamed = ::rename(from.c_str(), to.c_str()) == 0;
  if (renamed && activeWriteLog()) activeWriteLog()->renamed(from, to);
  return renamed;
}

bool removeFile(const std::string& path) {
  const bool removed = ::unlink(path.c_str()) == 0;
  if (removed && activeWriteLog()) activeWriteLog()->removed(path);
  return removed;
}

void failWith(const std::string& what, const std::string& path) {
  // Reads errno as it stands, so call this before anything else can overwrite it.
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

bool flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  if (flushed && activeWriteLog()) activeWriteLog()->folderFlushed(folder);
  return flushed;
}

}  // namespace velmora::store

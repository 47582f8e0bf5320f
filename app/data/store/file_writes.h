#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velmora::store {

// Every change the store makes to its files goes through these functions, from every thread
// (appends, the compaction's copy, flushes), so that a FileWriteLog sees all of them in the
// order in which they took effect. Each returns false with errno set on failure and logs only
// what succeeded.

// Opens a box, lock or compaction file of the store: never through a symbolic link, and only a
// regular file (the owner-only rules of the data folder). -1 with errno on failure.
int openStoreFile(const std::string& path, int flags);
// A second descriptor of the same open file, for a thread that flushes it while the owner
// may close its own.
int duplicateStoreFile(int fd);
void closeStoreFile(int fd);

// Writes all bytes at offset in one call (retried on EINTR); anything short of that is a
// failure, with errno set (ENOSPC for a short write).
bool writeAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset);
bool truncateTo(int fd, std::int64_t length);
// The file's bytes and its length on disk.
bool flushData(int fd);
bool renameFile(const std::string& from, const std::string& to);
bool removeFile(const std::string& path);
// A folder's entries (a file created or renamed in it) on disk.
bool flushFolder(const std::string& folder);

// Raises std::system_error from errno: "<what> <path>".
[[noreturn]] void failWith(const std::string& what, const std::string& path);

// What a test records to replay the store's writes. Calls come from several threads, each
// after its operation succeeded; an implementation serialises them itself.
class FileWriteLog {
 public:
  virtual ~FileWriteLog() = default;
  virtual void opened(int fd, const std::string& path, int flags) = 0;
  virtual void duplicated(int fd, int copy) = 0;
  virtual void closed(int fd) = 0;
  virtual void wrote(int fd, std::int64_t offset, std::span<const std::uint8_t> bytes) = 0;
  virtual void truncated(int fd, std::int64_t length) = 0;
  virtual void flushed(int fd) = 0;
  virtual void renamed(const std::string& from, const std::string& to) = 0;
  virtual void removed(const std::string& path) = 0;
  virtual void folderFlushed(const std::string& folder) = 0;
};

// Null for none (the program's case). Set while no box is open.
void setFileWriteLog(FileWriteLog* log);

}  // namespace velmora::store

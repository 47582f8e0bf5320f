#include "app/data/store/box_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "app/data/store/byte_reader.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/chunk_reader.h"
#include "app/data/store/key_index.h"
#include "app/platform/file_paths.h"

namespace velmora::store {
namespace {

constexpr mode_t kOwnerOnly = 0600;
// Loading reads 1 MiB at a time; compaction copies 64,000 bytes at a time.
constexpr std::size_t kLoadChunk = 1 << 20;
constexpr std::size_t kCompactionChunk = 64'000;

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

int openFile(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, kOwnerOnly);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes all bytes at offset in one call; anything short of that is a failure.
bool writeAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset) {
  ssize_t written;
  do {
    written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
  } while (written < 0 && errno == EINTR);
  if (written >= 0 && static_cast<std::size_t>(written) != bytes.size()) errno = ENOSPC;
  return written >= 0 && static_cast<std::size_t>(written) == bytes.size();
}

// The exclusive, non-waiting lock of a box. Only the holder ever empties or deletes the lock
// file, and a lock taken on a file that its holder deleted meanwhile is taken again.
int takeLock(const std::string& lockPath) {
  for (;;) {
    const int fd = openFile(lockPath, O_WRONLY | O_CREAT);
    if (fd < 0) fail("Could not open lock file", lockPath);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      fail("Could not lock box file", lockPath);
    }
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        fail("Could not empty lock file", lockPath);
      }
      return fd;
    }
    ::close(fd);  // deleted by its last holder after we opened it: lock the new one
  }
}

}  // namespace

BoxFile::BoxFile(std::string path, std::string lockPath, int lockFd)
    : path_(std::move(path)),
      compactionPath_(path_.substr(0, path_.size() - 5) + ".caskc"),
      lockPath_(std::move(lockPath)),
      lockFd_(lockFd) {}

BoxFile::~BoxFile() { close(); }

std::unique_ptr<BoxFile> BoxFile::open(const std::string& name, const std::string& folder) {
  createFolders(folder);
  const std::string base = joinPath(folder, name);
  // The lock comes first: a process that does not hold the box touches none of its files.
  const int lockFd = takeLock(base + ".lock");
  std::unique_ptr<BoxFile> file(new BoxFile(base + ".cask", base + ".lock", lockFd));

  if (exists(file->path_)) {
    ::unlink(file->compactionPath_.c_str());  // a compaction cut off before its rename
  } else if (exists(file->compactionPath_)) {
    std::cout << "Restoring compacted file." << std::endl;
    if (::rename(file->compactionPath_.c_str(), file->path_.c_str()) != 0) {
      fail("Could not restore", file->compactionPath_);
    }
  }
  file->fd_ = openFile(file->path_, O_RDWR | O_CREAT);
  if (file->fd_ < 0) fail("Could not open box file", file->path_);
  struct stat info;
  if (::fstat(file->fd_, &info) != 0) fail("Could not read the size of", file->path_);
  file->writeOffset_ = info.st_size;
  return file;
}

bool BoxFile::load(const TypeRegistry& registry, KeyIndex& index) {
  const std::int64_t fileSize = writeOffset_;
  ChunkReader reader(fd_, kLoadChunk);
  std::int64_t damagedAt = -1;
  while (reader.position() < fileSize) {
    const std::int64_t offset = reader.position();
    if (reader.fill(4) < 4) {
      damagedAt = offset;
      break;
    }
    std::uint32_t length;
    std::memcpy(&length, reader.data(), 4);
    // A length that passes the end of the file is a cut-off frame, never an allocation.
    if (length < 8 || length > fileSize - offset || reader.fill(length) < length) {
      damagedAt = offset;
      break;
    }
    ByteReader frameReader({reader.data(), length}, registry);
    std::optional<Frame> frame = frameReader.readFrame(0);
    if (!frame) {
      damagedAt = offset;
      break;
    }
    frame->offset = offset;
    index.insert(std::move(*frame));
    reader.skip(length);
  }
  if (damagedAt >= 0) {
    std::cout << "Recovering corrupted box." << std::endl;
    if (::ftruncate(fd_, damagedAt) != 0) fail("Could not cut back", path_);
    writeOffset_ = damagedAt;
  }
  return damagedAt >= 0;
}

std::int64_t BoxFile::appendFrames(std::span<const std::uint8_t> frames) {
  const std::int64_t start = writeOffset_;
  if (!writeAt(fd_, frames, start)) {
    const int error = errno;
    while (::ftruncate(fd_, start) != 0 && errno == EINTR) {
    }
    errno = error;
    fail("Could not write to", path_);
  }
  writeOffset_ = start + static_cast<std::int64_t>(frames.size());
  return start;
}

void BoxFile::compactFile(std::vector<IndexEntry*> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const IndexEntry* a, const IndexEntry* b) { return a->offset < b->offset; });
  struct stat info;
  if (::fstat(fd_, &info) != 0) fail("Could not read the size of", path_);
  const std::int64_t fileSize = info.st_size;

  const int out = openFile(compactionPath_, O_RDWR | O_CREAT | O_TRUNC);
  if (out < 0) fail("Could not create", compactionPath_);
  // Until the rename the old file is untouched and stays in use; a failure only removes
  // the half-written compaction file.
  try {
    ChunkReader reader(fd_, kCompactionChunk);
    std::vector<std::uint8_t> pending;  // collected frames, written 64,000 bytes or more at a time
    pending.reserve(2 * kCompactionChunk);
    std::int64_t written = 0;
    const auto flush = [&] {
      if (!writeAt(out, pending, written)) fail("Could not write", compactionPath_);
      written += static_cast<std::int64_t>(pending.size());
      pending.clear();
    };
    for (const IndexEntry* entry : entries) {
      if (entry->offset < reader.position() || entry->offset + entry->length > fileSize) {
        throw CaskError("Could not compact box: Unexpected EOF.");
      }
      reader.skip(static_cast<std::size_t>(entry->offset - reader.position()));
      // A frame starts with its length: anything else there (the zeros of a hole left by a
      // cut behind the store's back) means the file no longer holds the frame.
      std::uint32_t length = 0;
      if (reader.fill(entry->length) < entry->length ||
          (std::memcpy(&length, reader.data(), 4), length != entry->length)) {
        throw CaskError("Could not compact box: Unexpected EOF.");
      }
      pending.insert(pending.end(), reader.data(), reader.data() + entry->length);
      reader.skip(entry->length);
      if (pending.size() >= kCompactionChunk) flush();
    }
    flush();
    if (::rename(compactionPath_.c_str(), path_.c_str()) != 0) fail("Could not replace", path_);
    writeOffset_ = written;
  } catch (...) {
    ::close(out);
    ::unlink(compactionPath_.c_str());
    throw;
  }
  // The compaction file's handle is the box file's handle from now on.
  ::close(fd_);
  fd_ = out;
  std::int64_t offset = 0;
  for (IndexEntry* entry : entries) {
    entry->offset = offset;
    offset += entry->length;
  }
}

void BoxFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (lockFd_ >= 0) {
    ::unlink(lockPath_.c_str());  // while still holding the lock, so it is ours we delete
    ::close(lockFd_);
  }
  lockFd_ = -1;
}

}  // namespace velmora::store

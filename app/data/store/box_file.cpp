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
#include <utility>

#include "app/data/store/byte_reader.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/chunk_reader.h"
#include "app/data/store/file_writes.h"
#include "app/data/store/key_index.h"
#include "app/platform/file_paths.h"

namespace velmora::store {
namespace {

constexpr mode_t kOwnerOnly = 0600;
// Loading reads 1 MiB at a time; the frames appended during a compaction are copied
// 64,000 bytes at a time.
constexpr std::size_t kLoadChunk = 1 << 20;
constexpr std::size_t kCompactionChunk = 64'000;

[[noreturn]] void fail(const std::string& what, const std::string& path) { failWith(what, path); }

BoxFile::CompactionProbe compactionProbe = nullptr;

void probe(std::string_view step) {
  if (compactionProbe) compactionProbe(step);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kPathSeparator);
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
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

  bool created = false;
  if (exists(file->path_)) {
    ::unlink(file->compactionPath_.c_str());  // a compaction cut off before its rename
  } else if (exists(file->compactionPath_)) {
    std::cout << "Restoring compacted file." << std::endl;
    if (::rename(file->compactionPath_.c_str(), file->path_.c_str()) != 0) {
      fail("Could not restore", file->compactionPath_);
    }
    created = true;
  } else {
    created = true;
  }
  file->fd_ = openFile(file->path_, O_RDWR | O_CREAT);
  if (file->fd_ < 0) fail("Could not open box file", file->path_);
  // A box file that a power loss could take back would come back empty next time.
  if (created) flushFolder(folder);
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
  publishedOffset_.store(writeOffset_, std::memory_order_release);
  return start;
}

void BoxFile::startCompaction(std::vector<LiveFrame> frames) {
  renamedJob_.reset();
  compactionFd_ = openFile(compactionPath_, O_RDWR | O_CREAT | O_TRUNC);
  if (compactionFd_ < 0) fail("Could not create", compactionPath_);
  // A file cut behind the store's back ends before writeOffset: the copy must see that.
  struct stat info;
  std::int64_t end = writeOffset_;
  if (::fstat(fd_, &info) == 0) end = std::min<std::int64_t>(end, info.st_size);
  publishedOffset_.store(writeOffset_, std::memory_order_release);
  job_ = std::make_unique<CompactionJob>(fd_, compactionFd_, compactionPath_, folderOf(path_), std::move(frames), end,
                                         publishedOffset_);
}

void BoxFile::abandonCompaction() {
  job_.reset();  // waits for the copy thread
  if (compactionFd_ >= 0) ::close(compactionFd_);
  compactionFd_ = -1;
  ::unlink(compactionPath_.c_str());
}

void BoxFile::finishCompaction(const std::vector<IndexEntry*>& entries) {
  if (!job_) return;
  std::int64_t length;
  // Until the rename the old file is untouched and stays in use; a failure only removes
  // the half-written compaction file.
  try {
    job_->waitCopied();
    // What was appended while the copy was flushed: a few frames, left unflushed like every put.
    length = job_->appendUpTo(writeOffset_);
    probe("copied");
    if (::rename(compactionPath_.c_str(), path_.c_str()) != 0) fail("Could not replace", path_);
  } catch (...) {
    abandonCompaction();
    throw;
  }
  job_->markRenamed();
  probe("renamed");
  job_->moveOffsets(entries);
  renamedJob_ = std::move(job_);
  // The compaction file's handle is the box file's handle from now on.
  ::close(fd_);
  fd_ = std::exchange(compactionFd_, -1);
  writeOffset_ = length;
  publishedOffset_.store(writeOffset_, std::memory_order_release);
}

void BoxFile::setCompactionProbe(CompactionProbe probe) { compactionProbe = probe; }

void BoxFile::close() {
  if (job_) abandonCompaction();
  renamedJob_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (lockFd_ >= 0) {
    ::unlink(lockPath_.c_str());  // while still holding the lock, so it is ours we delete
    ::close(lockFd_);
  }
  lockFd_ = -1;
}

}  // namespace velmora::store

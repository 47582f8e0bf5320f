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

#include "app/data/store/cask_error.h"
#include "app/data/store/chunk_reader.h"
#include "app/data/store/file_writes.h"
#include "app/data/store/frame_loader.h"
#include "app/data/store/key_index.h"
#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"
#include "app/platform/own_file.h"

namespace velmora::store {
namespace {

// The frames appended during a compaction, and the kept stretches of a damaged file, are
// copied 64,000 bytes at a time.
constexpr std::size_t kStretchChunk = 64'000;

[[noreturn]] void fail(const std::string& what, const std::string& path) { failWith(what, path); }

BoxFile::CompactionProbe compactionProbe = nullptr;

void probe(std::string_view step) {
  if (compactionProbe) compactionProbe(step);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kPathSeparator);
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Whether anything is there, a link included: a link in a box file's place is not a missing
// box file to create anew (through the link), but a box that does not open.
bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The exclusive, non-waiting lock of a box. Only the holder ever empties or deletes the lock
// file, and a lock taken on a file that its holder deleted meanwhile is taken again.
int takeLock(const std::string& lockPath) {
  for (;;) {
    const int fd = openStoreFile(lockPath, O_WRONLY | O_CREAT);
    if (fd < 0) throwOwnFileError("Could not open lock file", lockPath);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      closeStoreFile(fd);
      errno = error;
      fail("Could not lock box file", lockPath);
    }
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      if (!truncateTo(fd, 0)) {
        closeStoreFile(fd);
        fail("Could not empty lock file", lockPath);
      }
      return fd;
    }
    closeStoreFile(fd);  // deleted by its last holder after we opened it: lock the new one
  }
}

// Copies [from, to) of one file to `at` in another, through a chunk buffer.
void copyStretch(int source, std::int64_t from, std::int64_t to, int target, std::int64_t at,
                 const std::string& targetPath) {
  ChunkReader reader(source, kStretchChunk);
  reader.seek(from);
  while (from < to) {
    const std::size_t got = std::min<std::size_t>(reader.fill(1), static_cast<std::size_t>(to - from));
    if (got == 0) throw CaskError("Could not copy box file: Unexpected EOF.");
    if (!writeAt(target, {reader.data(), got}, at)) fail("Could not write", targetPath);
    reader.skip(got);
    from += static_cast<std::int64_t>(got);
    at += static_cast<std::int64_t>(got);
  }
}

}  // namespace

BoxFile::BoxFile(std::string path, std::string lockPath, int lockFd, BoxFlusher& flusher)
    : path_(std::move(path)),
      compactionPath_(path_.substr(0, path_.size() - 5) + ".caskc"),
      lockPath_(std::move(lockPath)),
      lockFd_(lockFd),
      flusher_(flusher) {}

BoxFile::~BoxFile() { close(); }

std::unique_ptr<BoxFile> BoxFile::open(const std::string& name, const std::string& folder, BoxFlusher& flusher) {
  createFolders(folder);
  const std::string base = joinPath(folder, name);
  // The lock comes first: a process that does not hold the box touches none of its files.
  const int lockFd = takeLock(base + ".lock");
  std::unique_ptr<BoxFile> file(new BoxFile(base + ".cask", base + ".lock", lockFd, flusher));
  flusher.start();

  bool created = false;
  if (exists(file->path_)) {
    if (exists(file->compactionPath_)) removeFile(file->compactionPath_);  // cut off before its rename
  } else if (isOwnRegularFile(file->compactionPath_)) {
    std::cout << "Restoring compacted file." << std::endl;
    if (!renameFile(file->compactionPath_, file->path_)) fail("Could not restore", file->compactionPath_);
    created = true;
  } else {
    created = true;
  }
  file->fd_ = openStoreFile(file->path_, O_RDWR | O_CREAT);
  if (file->fd_ < 0) throwOwnFileError("Could not open box file", file->path_);
  // A box file that a power loss could take back would come back empty next time.
  if (created) flushFolder(folder);
  struct stat info;
  if (::fstat(file->fd_, &info) != 0) fail("Could not read the size of", file->path_);
  file->writeOffset_ = info.st_size;
  return file;
}

std::optional<DamageReport> BoxFile::load(const std::string& boxName, const AdapterTable& registry, KeyIndex& index) {
  const LoadedFrames loaded = loadFrames(fd_, writeOffset_, registry, index);
  if (loaded.lost.empty()) return std::nullopt;
  std::cout << "Recovering corrupted box." << std::endl;
  DamageReport report{.box = boxName,
                      .damagedCopy = keepDamagedBytes(loaded.lost),
                      .offset = loaded.lost.front().from,
                      .framesKept = loaded.framesKept,
                      .framesLost = loaded.framesLost};
  for (const LostStretch& stretch : loaded.lost) report.bytes += stretch.to - stretch.from;
  cutOut(loaded.lost, index);
  logWarning("Box " + boxName + " beschädigt ab Byte " + std::to_string(report.offset) + ": " +
             std::to_string(report.framesKept) + " Einträge gelesen, " + std::to_string(report.framesLost) +
             " verloren; " + std::to_string(report.bytes) + " beschädigte Bytes liegen in " + report.damagedCopy);
  return report;
}

// On disk, with its name, before anything is cut: what recovery throws away stays there.
std::string BoxFile::keepDamagedBytes(const std::vector<LostStretch>& lost) {
  std::string copyPath = path_ + ".damaged";
  int fd = -1;
  for (int number = 2; (fd = openStoreFile(copyPath, O_WRONLY | O_CREAT | O_EXCL)) < 0; ++number) {
    if (errno != EEXIST) throwOwnFileError("Could not create", copyPath);
    copyPath = path_ + ".damaged." + std::to_string(number);
  }
  try {
    std::int64_t at = 0;
    for (const LostStretch& stretch : lost) {
      copyStretch(fd_, stretch.from, stretch.to, fd, at, copyPath);
      at += stretch.to - stretch.from;
    }
    if (!flushData(fd)) fail("Could not flush", copyPath);
  } catch (...) {
    closeStoreFile(fd);
    throw;
  }
  closeStoreFile(fd);
  flushFolder(folderOf(path_));
  return copyPath;
}

// A damaged tail is cut off. Damage further in is cut out: the file is written anew without
// it, the way a compaction writes one, so that the next open finds it whole.
void BoxFile::cutOut(const std::vector<LostStretch>& lost, KeyIndex& index) {
  if (lost.size() == 1 && lost.front().to == writeOffset_) {
    if (!truncateTo(fd_, lost.front().from) || !flushData(fd_)) fail("Could not cut back", path_);
    writeOffset_ = lost.front().from;
    publishedOffset_.store(writeOffset_, std::memory_order_release);
    return;
  }
  removeFile(compactionPath_);
  const int fd = openStoreFile(compactionPath_, O_RDWR | O_CREAT | O_EXCL);
  if (fd < 0) throwOwnFileError("Could not create", compactionPath_);
  std::int64_t length = 0;
  try {
    std::int64_t keptFrom = 0;
    for (const LostStretch& stretch : lost) {
      copyStretch(fd_, keptFrom, stretch.from, fd, length, compactionPath_);
      length += stretch.from - keptFrom;
      keptFrom = stretch.to;
    }
    copyStretch(fd_, keptFrom, writeOffset_, fd, length, compactionPath_);
    length += writeOffset_ - keptFrom;
    if (!flushData(fd)) fail("Could not flush", compactionPath_);
    if (!renameFile(compactionPath_, path_)) fail("Could not replace", path_);
  } catch (...) {
    closeStoreFile(fd);
    removeFile(compactionPath_);
    throw;
  }
  flushFolder(folderOf(path_));
  replaceDescriptor(fd);
  writeOffset_ = length;
  publishedOffset_.store(writeOffset_, std::memory_order_release);
  // Every frame moves forward by the bytes cut out before it.
  index.frameTable().changeEach([&lost](std::size_t, LiveFrame& frame) {
    std::int64_t cutBefore = 0;
    for (const LostStretch& stretch : lost) {
      if (stretch.to > frame.offset) break;
      cutBefore += stretch.to - stretch.from;
    }
    frame.offset -= cutBefore;
  });
}

std::int64_t BoxFile::appendFrames(std::span<const std::uint8_t> frames) {
  const std::int64_t start = writeOffset_;
  if (!writeAt(fd_, frames, start)) {
    const int error = errno;
    truncateTo(fd_, start);
    errno = error;
    fail("Could not write to", path_);
  }
  writeOffset_ = start + static_cast<std::int64_t>(frames.size());
  publishedOffset_.store(writeOffset_, std::memory_order_release);
  wrote();
  return start;
}

// Cheap enough for every put: the flusher hears of a box once per flush, not once per write.
void BoxFile::wrote() {
  unflushed_.store(true, std::memory_order_relaxed);
  if (!flushAsked_.exchange(true, std::memory_order_acq_rel)) {
    flusher_.schedule(this, [this] { return flushInBackground(); });
  }
}

bool BoxFile::flushInBackground() {
  // While a compaction copies, the old file is left to it once: a flush here makes the switch
  // wait for the disk to bring the bytes appended meanwhile into the compaction file too. But
  // the switch comes only with the box's next write or its close, so a box left alone after
  // the write that started a compaction would keep its last writes off the disk for good: the
  // second try flushes anyway, and the switch sees it by the durable offset.
  if (compacting_.load(std::memory_order_acquire) && !deferredForCompaction_) {
    deferredForCompaction_ = true;
    return false;
  }
  deferredForCompaction_ = false;
  // Cleared first: a write from now on asks for a flush of its own.
  flushAsked_.store(false, std::memory_order_release);
  unflushed_.store(false, std::memory_order_relaxed);
  int fd;
  int flushing;
  std::int64_t offset;
  {
    std::lock_guard lock(descriptorMutex_);
    fd = fd_ >= 0 ? duplicateStoreFile(fd_) : -1;
    flushing = fd_;
    offset = publishedOffset_.load(std::memory_order_acquire);
    flushingInBackground_ = fd >= 0;
  }
  if (fd < 0) return true;
  const bool flushed = flushData(fd);
  closeStoreFile(fd);
  const bool folderFlushed = flushed && flushRename();
  const int error = errno;
  {
    std::lock_guard lock(descriptorMutex_);
    flushingInBackground_ = false;
    if (folderFlushed && fd_ == flushing) durableOffset_ = std::max(durableOffset_, offset);
  }
  if (!folderFlushed) {
    unflushed_.store(true, std::memory_order_relaxed);  // closing tries again, and raises
    logWarning("Box-Datei nicht auf die Platte gebracht: " + path_ + ": " + std::strerror(error));
  }
  return true;
}

// The compaction's own thread flushes the folder after its rename too, but a flush that says
// the box is on disk cannot leave that to it: it may not have got there yet.
bool BoxFile::flushRename() {
  if (!renameUnflushed_.exchange(false, std::memory_order_acq_rel)) return true;
  if (flushFolder(folderOf(path_))) return true;
  renameUnflushed_.store(true, std::memory_order_release);
  return false;
}

void BoxFile::flush() {
  flusher_.cancel(this);
  flushAsked_.store(false, std::memory_order_release);
  if (fd_ < 0) return;
  if (unflushed_.exchange(false, std::memory_order_relaxed)) {
    if (!flushData(fd_)) {
      unflushed_.store(true, std::memory_order_relaxed);
      fail("Could not flush", path_);
    }
    std::lock_guard lock(descriptorMutex_);
    durableOffset_ = writeOffset_;
  }
  if (!flushRename()) fail("Could not flush the folder of", path_);
}

void BoxFile::replaceDescriptor(int fd) {
  std::lock_guard lock(descriptorMutex_);
  closeStoreFile(fd_);
  fd_ = fd;
  durableOffset_ = 0;
}

void BoxFile::startCompaction(FrameSnapshot frames) {
  std::erase_if(renamedJobs_, [](const std::unique_ptr<CompactionJob>& job) { return job->isFinished(); });
  // Made anew: whatever lies under the name (a link, a file of a cut-off compaction) is ours
  // to remove, never to write through.
  if (exists(compactionPath_)) removeFile(compactionPath_);
  compactionFd_ = openStoreFile(compactionPath_, O_RDWR | O_CREAT | O_EXCL);
  if (compactionFd_ < 0) throwOwnFileError("Could not create", compactionPath_);
  // A file cut behind the store's back ends before writeOffset: the copy must see that.
  struct stat info;
  std::int64_t end = writeOffset_;
  if (::fstat(fd_, &info) == 0) end = std::min<std::int64_t>(end, info.st_size);
  publishedOffset_.store(writeOffset_, std::memory_order_release);
  job_ = std::make_unique<CompactionJob>(fd_, compactionFd_, compactionPath_, folderOf(path_), std::move(frames), end,
                                         publishedOffset_);
  compacting_.store(true, std::memory_order_release);
}

void BoxFile::abandonCompaction() {
  compacting_.store(false, std::memory_order_release);
  job_.reset();  // waits for the copy thread
  closeStoreFile(compactionFd_);
  compactionFd_ = -1;
  removeFile(compactionPath_);
}

void BoxFile::finishCompaction(FrameTable& frames) {
  if (!job_) return;
  std::int64_t length;
  // Until the rename the old file is untouched and stays in use; a failure only removes
  // the half-written compaction file.
  try {
    job_->waitCopied();
    // What was appended while the copy was flushed: a few frames, left unflushed like every put.
    length = job_->appendUpTo(writeOffset_);
    // Bytes that the flusher brought to the disk in the old file after the copy was flushed
    // must not come back unflushed in its successor: a put acknowledged long ago would go with
    // a power loss right after the rename. Only then, and only for those bytes, this waits.
    // A flush of the old file still under way may have brought them there already.
    bool mayBeDurable;
    {
      std::lock_guard lock(descriptorMutex_);
      mayBeDurable = durableOffset_ > job_->flushedUpTo() || flushingInBackground_;
    }
    if (mayBeDurable) job_->flushAppended();
    probe("copied");
    if (!renameFile(compactionPath_, path_)) fail("Could not replace", path_);
  } catch (...) {
    abandonCompaction();
    throw;
  }
  probe("renamed");
  job_->moveOffsets(frames);
  // The compaction file's handle is the box file's handle from now on; the old one is closed
  // by the compaction's thread.
  int replaced;
  {
    std::lock_guard lock(descriptorMutex_);
    replaced = std::exchange(fd_, std::exchange(compactionFd_, -1));
    durableOffset_ = 0;
  }
  renameUnflushed_.store(true, std::memory_order_release);
  job_->markRenamed(replaced);
  renamedJobs_.push_back(std::move(job_));
  compacting_.store(false, std::memory_order_release);
  writeOffset_ = length;
  publishedOffset_.store(writeOffset_, std::memory_order_release);
  // The compaction file was flushed before the frames appended meanwhile were copied in.
  wrote();
}

void BoxFile::setCompactionProbe(CompactionProbe probe) { compactionProbe = probe; }

void BoxFile::close() {
  if (job_) abandonCompaction();
  renamedJobs_.clear();  // closing may wait for them
  try {
    flush();
  } catch (const std::exception& error) {
    // Closing goes on: what the disk refused it refuses after the close too.
    logWarning(std::string("Box-Datei beim Schließen nicht auf die Platte gebracht: ") + error.what());
  }
  replaceDescriptor(-1);
  if (lockFd_ >= 0) {
    removeFile(lockPath_);  // while still holding the lock, so it is ours we delete
    closeStoreFile(lockFd_);
  }
  lockFd_ = -1;
}

}  // namespace velmora::store

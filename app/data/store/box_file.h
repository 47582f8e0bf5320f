#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "app/data/store/box_flusher.h"
#include "app/data/store/compaction_job.h"
#include "app/data/store/damage_report.h"

namespace velmora::store {

class AdapterTable;
class KeyIndex;
struct LostStretch;

// The file of one open box, "<name>.cask" in the store's folder, held under an exclusive
// lock on "<name>.lock"; "<name>.caskc" exists only while a compaction writes it, or when
// one was cut off. Files are created owner-only (0600).
//
// Invariant: writeOffset is the file's length as far as the box has written it, and every
// byte before it is a whole frame; appends go there with pwrite, never in append mode.
class BoxFile {
 public:
  // Takes the lock, settles the files (a left-over compaction file is deleted, or restored
  // when the box file is missing) and opens the box file. Throws std::system_error when
  // another process holds the box; its lock file is left as it is.
  // Appends reach the disk through the flusher, a delay after they were written.
  static std::unique_ptr<BoxFile> open(const std::string& name, const std::string& folder, BoxFlusher& flusher);
  ~BoxFile();
  BoxFile(const BoxFile&) = delete;
  BoxFile& operator=(const BoxFile&) = delete;

  // Reads every frame into the index (frame_loader.h). What cannot be read is copied into
  // "<box>.cask.damaged" (then ".damaged.2" and on; never overwritten) and only then cut out
  // of the file: a damaged tail is cut off, damage in the middle is cut out by writing the
  // file anew without it. Prints "Recovering corrupted box." and logs a WARN line with the
  // box, the offset and the frames kept and lost. Damage inside a frame whose CRC is right is
  // raised and the file is left untouched. Returns what was cut out, if anything.
  std::optional<DamageReport> load(const std::string& boxName, const AdapterTable& registry, KeyIndex& index);

  // Writes whole frames in one call at the write offset and returns where they begin. A
  // failed or short write is cut back off, so the file stays as it was, and is raised.
  std::int64_t appendFrames(std::span<const std::uint8_t> frames);

  // Compaction, in two steps so that no write waits for the rewrite. startCompaction copies
  // the frames of this snapshot of the box's frame table into the compaction file on a thread
  // of its own while appends go on into the box file (CompactionJob). finishCompaction waits for that copy if
  // it is still running, appends the frames written since and puts the compaction file in
  // the box file's place; the frame table given (the box's, as it is by then) learns the
  // frames' new offsets. On a failure before the rename the compaction file is removed and
  // the box goes on with its old file.
  void startCompaction(FrameSnapshot frames);
  bool isCompacting() const { return job_ != nullptr; }
  bool isCompactionCopied() const { return job_ && job_->isCopied(); }
  void finishCompaction(FrameTable& frames);

  // Called at the steps of finishCompaction ("copied": the compaction file is whole and on
  // disk; "renamed": it is the box file), so a test can end the process right there.
  using CompactionProbe = void (*)(std::string_view step);
  static void setCompactionProbe(CompactionProbe probe);

  // Brings every append to the disk now, on the calling thread (the background flush asked
  // for is dropped). Throws std::system_error when the disk refuses.
  void flush();

  // Flushes the file, closes it and removes the lock file (only this box holds it).
  void close();

  std::int64_t writeOffset() const { return writeOffset_; }
  const std::string& path() const { return path_; }
  const std::string& compactionPath() const { return compactionPath_; }
  const std::string& lockPath() const { return lockPath_; }

 private:
  BoxFile(std::string path, std::string lockPath, int lockFd, BoxFlusher& flusher);
  void wrote();
  bool flushInBackground();
  bool flushRename();
  void replaceDescriptor(int fd);
  void abandonCompaction();
  std::string keepDamagedBytes(const std::vector<LostStretch>& lost);
  void cutOut(const std::vector<LostStretch>& lost, KeyIndex& index);

  std::string path_;
  std::string compactionPath_;
  std::string lockPath_;
  int fd_ = -1;
  int lockFd_ = -1;
  std::int64_t writeOffset_ = 0;
  int compactionFd_ = -1;
  std::atomic<std::int64_t> publishedOffset_{0};  // writeOffset, for the compaction thread
  std::unique_ptr<CompactionJob> job_;            // the compaction under way, if any
  // Renamed ones whose threads still flush the folder and close the old file; dropped once
  // done, so that no write waits for a disk that is slow to answer.
  std::vector<std::unique_ptr<CompactionJob>> renamedJobs_;
  BoxFlusher& flusher_;
  std::mutex descriptorMutex_;          // fd_ changes under it, and the flusher copies it under it
  std::atomic<bool> flushAsked_{false};  // a background flush is asked for and not begun
  std::atomic<bool> unflushed_{false};   // appends since the last flush began
  std::atomic<bool> compacting_{false};  // from startCompaction until the switch or its end
  bool deferredForCompaction_ = false;   // the flusher's thread only: its last try left it
  bool flushingInBackground_ = false;    // under descriptorMutex_: a flush of fd_'s file runs
  // A compaction's rename that no flush of the folder has brought to the disk yet. Until one
  // does, a power loss may bring back the replaced file, without anything flushed since.
  std::atomic<bool> renameUnflushed_{false};
  // The box file is on disk before this offset, as far as the flusher knows; 0 for a file that
  // took the box file's place since. Under descriptorMutex_.
  std::int64_t durableOffset_ = 0;
};

}  // namespace velmora::store

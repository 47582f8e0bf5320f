#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/data/store/frame_table.h"

namespace velmora::store {

// One compaction under way, on a thread of its own while the box goes on appending to its
// file. The thread copies the live frames as they were when it started, in file order, into
// the compaction file; then, a few rounds at most, the bytes appended meanwhile (whole frames,
// as they lie); then flushes the compaction file to disk and catches up once more with what
// was appended during the flush. The box switches over on its own thread (copying only the
// frames appended since that last round), and after the rename this thread flushes the
// folder, so the switch itself waits for no disk and copies little.
//
// The thread reads only box file bytes below the published write offset and never writes the
// box file.
class CompactionJob {
 public:
  // Starts the copy from boxFd into compactionFd. `frames` are the box's frame table when it
  // started (free slots included), `end` the box file's write offset when they were taken, `written` the box file's write
  // offset as the box publishes it after each append.
  CompactionJob(int boxFd, int compactionFd, std::string compactionPath, std::string folder,
                FrameSnapshot frames, std::int64_t end, const std::atomic<std::int64_t>& written);
  ~CompactionJob();  // abandons the job unless renamed, and waits for the thread
  CompactionJob(const CompactionJob&) = delete;
  CompactionJob& operator=(const CompactionJob&) = delete;

  // True once the thread has done all it will do: joining it then waits for nothing.
  bool isFinished() const { return finished_.load(std::memory_order_acquire); }

  // True once the copy is flushed (or has failed).
  bool isCopied() const { return copied_.load(std::memory_order_acquire); }
  // Waits for the copy and raises its failure ("Could not compact box: Unexpected EOF." when
  // the box file no longer holds a frame).
  void waitCopied();
  // Once copied, on the box's thread: appends the box file bytes written since the last round,
  // up to its write offset, and returns the compaction file's length.
  std::int64_t appendUpTo(std::int64_t writeOffset);
  // Once copied: the box file's bytes before this offset are on disk in the compaction file.
  std::int64_t flushedUpTo() const { return flushedUpTo_; }
  // Brings what appendUpTo added to the disk too.
  void flushAppended();

  // The compaction file has replaced the box file: the thread flushes the folder, closes the
  // replaced file's descriptor (freeing a whole file's pages and blocks, which is not for the
  // writing thread to wait for) and ends.
  void markRenamed(int replacedFd);

  // Moves every frame of the box's frame table, as it is after the copy, to its offset in the
  // compaction file: a frame copied from before `end` where it was copied to, a frame appended
  // since at its place behind them. A slot that still holds a frame from before `end` holds
  // the one it held at the start: a slot changes hands only when its entry goes, and a frame
  // written since lies at `end` or later.
  // The snapshot is let go then, so that no later write copies a chunk for it.
  void moveOffsets(FrameTable& table);

 private:
  enum class Outcome { pending, renamed, abandoned };
  void run();
  std::int64_t copyLiveFrames();
  void catchUp();
  void appendRange(std::int64_t from, std::int64_t to);

  int boxFd_;
  int compactionFd_;
  std::string compactionPath_;
  std::string folder_;
  FrameSnapshot frames_;                  // by slot
  std::vector<std::int64_t> newOffsets_;  // of frames_, by slot
  std::int64_t end_;
  const std::atomic<std::int64_t>& written_;
  std::int64_t snapshotBytes_ = 0;  // the live frames' lengths added up
  std::int64_t copiedUpTo_ = 0;
  std::int64_t flushedUpTo_ = 0;
  std::int64_t compactedLength_ = 0;
  std::exception_ptr failure_;
  std::atomic<bool> copied_{false};
  std::atomic<bool> finished_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  Outcome outcome_ = Outcome::pending;
  int replacedFd_ = -1;
  std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace velmora::store

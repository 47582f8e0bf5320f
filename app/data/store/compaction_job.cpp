#include "app/data/store/compaction_job.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "app/data/store/cask_error.h"
#include "app/data/store/chunk_reader.h"
#include "app/data/store/file_writes.h"
#include "app/data/store/indexed_skip_list.h"

namespace velmora::store {
namespace {

// Copies 64,000 bytes or more at a time, in both directions.
constexpr std::size_t kCopyChunk = 64'000;
// Catching up with the appends stops after this many rounds, or once less than a chunk is
// left: under a steady stream of writes it would never be caught up for good.
constexpr int kCatchUpRounds = 4;

}  // namespace

CompactionJob::CompactionJob(int boxFd, int compactionFd, std::string compactionPath, std::string folder,
                             FrameSnapshot frames, std::int64_t end,
                             const std::atomic<std::int64_t>& written)
    : boxFd_(boxFd),
      compactionFd_(compactionFd),
      compactionPath_(std::move(compactionPath)),
      folder_(std::move(folder)),
      frames_(std::move(frames)),
      end_(end),
      written_(written),
      thread_([this] { run(); }) {}

CompactionJob::~CompactionJob() {
  {
    std::lock_guard lock(mutex_);
    if (outcome_ == Outcome::pending) outcome_ = Outcome::abandoned;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CompactionJob::waitCopied() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return copied_.load(std::memory_order_acquire); });
  if (failure_) std::rethrow_exception(failure_);
}

void CompactionJob::markRenamed(int replacedFd) {
  {
    std::lock_guard lock(mutex_);
    outcome_ = Outcome::renamed;
    replacedFd_ = replacedFd;
  }
  changed_.notify_all();
}

void CompactionJob::moveOffsets(FrameTable& table) {
  table.changeEach([this](std::size_t slot, LiveFrame& frame) {
    if (frame.offset >= end_) {
      frame.offset = frame.offset - end_ + snapshotBytes_;
    } else if (slot < frames_.size() && frames_[slot].offset == frame.offset) {
      frame.offset = newOffsets_[slot];
    } else {
      throw std::logic_error("a live frame was not copied by its compaction");
    }
  });
  frames_ = FrameSnapshot();
}

std::int64_t CompactionJob::copyLiveFrames() {
  std::vector<std::size_t> inFileOrder;
  inFileOrder.reserve(frames_.size());
  for (std::size_t slot = 0; slot < frames_.size(); ++slot) {
    if (frames_[slot].offset >= 0) inFileOrder.push_back(slot);
  }
  std::sort(inFileOrder.begin(), inFileOrder.end(),
            [this](std::size_t a, std::size_t b) { return frames_[a].offset < frames_[b].offset; });
  newOffsets_.assign(frames_.size(), -1);
  ChunkReader reader(boxFd_, kCopyChunk);
  std::vector<std::uint8_t> pending;  // collected frames, written 64,000 bytes or more at a time
  pending.reserve(2 * kCopyChunk);
  std::int64_t written = 0;
  const auto flush = [&] {
    if (!writeAt(compactionFd_, pending, written)) failWith("Could not write", compactionPath_);
    written += static_cast<std::int64_t>(pending.size());
    pending.clear();
  };
  std::int64_t nextOffset = 0;
  for (const std::size_t index : inFileOrder) {
    const LiveFrame& frame = frames_[index];
    if (frame.offset < reader.position() || frame.offset + frame.length > end_) {
      throw CaskError("Could not compact box: Unexpected EOF.");
    }
    reader.skip(static_cast<std::size_t>(frame.offset - reader.position()));
    // A frame starts with its length: anything else there (the zeros of a hole left by a
    // cut behind the store's back) means the file no longer holds the frame.
    std::uint32_t length = 0;
    if (reader.fill(frame.length) < frame.length ||
        (std::memcpy(&length, reader.data(), 4), length != frame.length)) {
      throw CaskError("Could not compact box: Unexpected EOF.");
    }
    pending.insert(pending.end(), reader.data(), reader.data() + frame.length);
    reader.skip(frame.length);
    newOffsets_[index] = nextOffset;
    nextOffset += frame.length;
    if (pending.size() >= kCopyChunk) flush();
  }
  flush();
  return written;
}

void CompactionJob::appendRange(std::int64_t from, std::int64_t to) {
  ChunkReader reader(boxFd_, kCopyChunk);
  reader.skip(static_cast<std::size_t>(from));
  while (from < to) {
    const std::size_t got = std::min<std::size_t>(reader.fill(1), static_cast<std::size_t>(to - from));
    if (got == 0) throw CaskError("Could not compact box: Unexpected EOF.");
    if (!writeAt(compactionFd_, {reader.data(), got}, compactedLength_)) failWith("Could not write", compactionPath_);
    reader.skip(got);
    from += static_cast<std::int64_t>(got);
    compactedLength_ += static_cast<std::int64_t>(got);
  }
  copiedUpTo_ = to;
}

std::int64_t CompactionJob::appendUpTo(std::int64_t writeOffset) {
  appendRange(copiedUpTo_, writeOffset);
  return compactedLength_;
}

void CompactionJob::flushAppended() {
  if (!flushData(compactionFd_)) failWith("Could not flush", compactionPath_);
  flushedUpTo_ = copiedUpTo_;
}

void CompactionJob::catchUp() {
  for (int round = 0; round < kCatchUpRounds; ++round) {
    const std::int64_t target = written_.load(std::memory_order_acquire);
    if (target - copiedUpTo_ <= 0) break;
    appendRange(copiedUpTo_, target);
    if (written_.load(std::memory_order_acquire) - copiedUpTo_ < static_cast<std::int64_t>(kCopyChunk)) break;
  }
}

void CompactionJob::run() {
  try {
    snapshotBytes_ = compactedLength_ = copyLiveFrames();
    copiedUpTo_ = end_;
    catchUp();
    // On disk before it may take the box file's place: a power loss after the rename must
    // not find a compaction file whose pages never reached the disk.
    if (!flushData(compactionFd_)) failWith("Could not flush", compactionPath_);
    flushedUpTo_ = copiedUpTo_;
    // What was appended during the flush is copied here too, left unflushed like any put:
    // the switch-over then copies only the last few frames.
    catchUp();
  } catch (...) {
    failure_ = std::current_exception();
  }
  std::unique_lock lock(mutex_);
  copied_.store(true, std::memory_order_release);
  changed_.notify_all();
  changed_.wait(lock, [this] { return outcome_ != Outcome::pending; });
  // The rename reaches the disk with the folder; until it does, a power loss finds the old
  // file, which is whole too.
  if (outcome_ == Outcome::renamed) {
    flushFolder(folder_);
    closeStoreFile(replacedFd_);
  }
  finished_.store(true, std::memory_order_release);
}

}  // namespace velmora::store

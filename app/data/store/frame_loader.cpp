#include "app/data/store/frame_loader.h"

#include <cstring>
#include <optional>
#include <utility>

#include "app/data/store/batch_marks.h"
#include "app/data/store/byte_reader.h"
#include "app/data/store/chunk_reader.h"
#include "app/data/store/key_index.h"

namespace velmora::store {
namespace {

// Loading reads 1 MiB at a time.
constexpr std::size_t kLoadChunk = 1 << 20;

class FrameLoader {
 public:
  FrameLoader(int fd, std::int64_t fileSize, const AdapterTable& registry, KeyIndex& index)
      : reader_(fd, kLoadChunk), fileSize_(fileSize), registry_(registry), index_(index) {}

  LoadedFrames run();

 private:
  // What the frames since groupStart_ are waiting for before they may enter the index.
  enum class Wait {
    nothing,  // no group: frames enter at once
    batch,    // the rest of a batch whose opening mark was read
    proof,    // frames after an unreadable stretch: a closing mark may show them to be the tail
              // of a batch that began inside the stretch
  };

  // The frame at offset when it is whole and its CRC is right; with `quiet`, one that does not
  // decode is no frame either, instead of an error.
  std::optional<Frame> frameAt(std::int64_t offset, bool quiet);
  bool provesItself(std::int64_t offset);
  std::int64_t nextProvenFrame(std::int64_t from);

  void take(Frame frame);
  void keepGroup();
  void loseGroup(std::int64_t to);
  void startGroup(Wait wait, std::int64_t at, std::uint32_t frames);
  void skipDamage(std::int64_t at);
  void lose(std::int64_t from, std::int64_t to, std::int64_t frames);

  ChunkReader reader_;
  std::int64_t fileSize_;
  const AdapterTable& registry_;
  KeyIndex& index_;
  LoadedFrames result_;
  Wait wait_ = Wait::nothing;
  std::int64_t groupStart_ = 0;
  std::uint32_t groupFrames_ = 0;  // the batch's count, for Wait::batch
  std::vector<Frame> group_;
};

std::optional<Frame> FrameLoader::frameAt(std::int64_t offset, bool quiet) {
  if (fileSize_ - offset < 8) return std::nullopt;
  reader_.seek(offset);
  if (reader_.fill(4) < 4) return std::nullopt;
  std::uint32_t length;
  std::memcpy(&length, reader_.data(), 4);
  // A length that passes the end of the file is a cut-off frame, never an allocation.
  if (length < 8 || length > fileSize_ - offset) return std::nullopt;
  if (quiet && length > 4 && reader_.fill(5) >= 5 && reader_.data()[4] > 1) return std::nullopt;  // no key form
  if (reader_.fill(length) < length) return std::nullopt;
  ByteReader frameReader({reader_.data(), length}, registry_);
  std::optional<Frame> frame;
  if (quiet) {
    try {
      frame = frameReader.readFrame(0);
    } catch (...) {
      return std::nullopt;
    }
  } else {
    frame = frameReader.readFrame(0);
  }
  if (frame) frame->offset = offset;
  return frame;
}

bool FrameLoader::provesItself(std::int64_t offset) {
  const std::optional<Frame> frame = frameAt(offset, true);
  if (!frame) return false;
  const std::int64_t next = offset + frame->length;
  return next == fileSize_ || frameAt(next, true).has_value();
}

std::int64_t FrameLoader::nextProvenFrame(std::int64_t from) {
  for (std::int64_t offset = from; fileSize_ - offset >= 8; ++offset) {
    if (provesItself(offset)) return offset;
  }
  return fileSize_;
}

void FrameLoader::take(Frame frame) {
  index_.insert(std::move(frame));
  ++result_.framesKept;
}

void FrameLoader::keepGroup() {
  for (Frame& frame : group_) take(std::move(frame));
  group_.clear();
  wait_ = Wait::nothing;
}

void FrameLoader::loseGroup(std::int64_t to) {
  lose(groupStart_, to, static_cast<std::int64_t>(group_.size()));
  group_.clear();
  wait_ = Wait::nothing;
}

void FrameLoader::startGroup(Wait wait, std::int64_t at, std::uint32_t frames) {
  wait_ = wait;
  groupStart_ = at;
  groupFrames_ = frames;
  group_.clear();
}

void FrameLoader::lose(std::int64_t from, std::int64_t to, std::int64_t frames) {
  result_.framesLost += frames;
  // A stretch that touches the one before is the same stretch.
  if (!result_.lost.empty() && result_.lost.back().to >= from) {
    result_.lost.back().to = std::max(result_.lost.back().to, to);
    return;
  }
  result_.lost.push_back({from, to});
}

// The frame at `at` cannot be read. A batch under way loses its frames with it; frames that
// waited for proof are kept, since nothing showed them to belong to a batch.
void FrameLoader::skipDamage(std::int64_t at) {
  std::int64_t from = at;
  std::int64_t frames = 1;
  if (wait_ == Wait::batch) {
    from = groupStart_;
    frames += static_cast<std::int64_t>(group_.size());
    group_.clear();
  } else if (wait_ == Wait::proof) {
    keepGroup();
  }
  wait_ = Wait::nothing;
  const std::int64_t resumeAt = nextProvenFrame(at + 1);
  lose(from, resumeAt, frames);
  if (resumeAt < fileSize_) startGroup(Wait::proof, resumeAt, 0);
}

LoadedFrames FrameLoader::run() {
  std::int64_t offset = 0;
  while (offset < fileSize_) {
    std::optional<Frame> frame = frameAt(offset, false);
    if (!frame) {
      skipDamage(offset);
      offset = wait_ == Wait::proof ? groupStart_ : fileSize_;
      continue;
    }
    const std::int64_t next = offset + frame->length;
    if (!frame->deleted() || !isMarkKey(frame->key)) {
      if (wait_ == Wait::nothing) {
        take(std::move(*frame));
      } else {
        group_.push_back(std::move(*frame));
        if (wait_ == Wait::batch && group_.size() == groupFrames_) keepGroup();
      }
    } else if (const std::optional<BatchMark> mark = batchMarkOf(frame->key)) {
      if (mark->kind == BatchMark::opening) {
        if (wait_ == Wait::batch) loseGroup(offset);  // a batch with fewer frames than it said
        if (wait_ == Wait::proof) keepGroup();
        if (mark->frames > 0) startGroup(Wait::batch, offset, mark->frames);
      } else if (wait_ != Wait::nothing) {
        // The closing mark of a batch whose opening lay in an unreadable stretch (or that
        // ended early): the frames since are its last ones, and not all of them are there
        // unless there are as many as it says.
        if (wait_ == Wait::proof && group_.size() >= mark->frames) {
          keepGroup();
        } else {
          loseGroup(next);
        }
      }
      // else: the closing mark of a batch taken whole already.
    }
    offset = next;
  }
  if (wait_ == Wait::batch) loseGroup(fileSize_);
  if (wait_ == Wait::proof) keepGroup();
  return std::move(result_);
}

}  // namespace

LoadedFrames loadFrames(int fd, std::int64_t fileSize, const AdapterTable& registry, KeyIndex& index) {
  return FrameLoader(fd, fileSize, registry, index).run();
}

}  // namespace velmora::store

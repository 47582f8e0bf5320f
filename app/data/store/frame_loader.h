#pragma once

#include <cstdint>
#include <vector>

namespace velmora::store {

class AdapterTable;
class KeyIndex;

// A stretch of a box file that recovery could not take: unreadable bytes, or the whole frames
// of a batch that is not all there. [from, to) in the file.
struct LostStretch {
  std::int64_t from;
  std::int64_t to;
};

struct LoadedFrames {
  std::vector<LostStretch> lost;  // in file order, never overlapping
  std::int64_t framesKept = 0;    // frames of entries taken into the index (marks not counted)
  std::int64_t framesLost = 0;    // whole frames of cut-short batches, and one per unreadable stretch
};

// Reads every frame of a box file into the index, in file order, and says what it could not
// take. A frame whose length or CRC is wrong starts an unreadable stretch, which ends at the
// next offset where a frame proves itself: its length and CRC are right, it decodes, and the
// end of the file or another such frame follows it. A batch (see batch_marks.h) goes into the
// index whole or not at all. Damage inside a frame whose CRC is right (a key or type byte this
// version does not know) is raised: that file is not damaged, it is newer.
LoadedFrames loadFrames(int fd, std::int64_t fileSize, const AdapterTable& registry, KeyIndex& index);

}  // namespace velmora::store

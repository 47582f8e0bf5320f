#pragma once

namespace velmora::store {

// A list that holds records of a box (a CaskList), as those records see it. A record notes
// the holders that resolved it and tells each one when it leaves its box; the holder drops
// such records at its next use. The records know no more of the list than this.
class RecordHolder {
 public:
  // A record it resolved has left its box: the next use drops such records.
  void invalidate() { invalidated_ = true; }

 protected:
  RecordHolder() = default;
  ~RecordHolder() = default;

  bool invalidated_ = false;
};

}  // namespace velmora::store

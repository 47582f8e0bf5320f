#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "app/data/store/key.h"

namespace velmora::store {

class Box;

// The keys of a box's latest writes, counted from the box's opening, so that a reader who keeps
// what it made of the entries (a sync fingerprint) can learn which keys changed since the count
// it last saw instead of reading every entry again. Only the latest keys are kept: a reader
// further behind is told to read everything. A compaction writes no key: it moves frames,
// never what a key holds.
class WriteJournal {
 public:
  static constexpr std::size_t kKeptKeys = 16'384;

  // Keys written since the box opened (a key written twice counts twice).
  std::uint64_t count() const { return dropped_ + keys_.size(); }
  void add(KeyView key);
  // The keys written after the count `since`, oldest first (repeats kept), or none when they are
  // no longer all kept or `since` lies ahead of the count.
  std::optional<std::vector<Key>> keysSince(std::uint64_t since) const;

 private:
  std::deque<Key> keys_;
  std::uint64_t dropped_ = 0;  // keys counted and no longer kept
};

// The journal of the box's writes since it opened (the box fills it after every write that
// changed an entry).
const WriteJournal& writesOf(const Box& box);

}  // namespace velmora::store

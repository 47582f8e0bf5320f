/*
 * Keeps a sliding window of written keys and translates absolute write counts into positions in
 * it.
 */
#include "app/data/store/write_journal.h"

namespace velmora::store {

void WriteJournal::add(KeyView key) {
  keys_.emplace_back(key);
  if (keys_.size() > kKeptKeys) {
    keys_.pop_front();
    ++dropped_;
  }
}

std::optional<std::vector<Key>> WriteJournal::keysSince(std::uint64_t since) const {
  if (since < dropped_ || since > count()) return std::nullopt;
  // With 10 keys dropped, since 12 starts at index 2; since equal to count() gives an empty list.
  return std::vector<Key>(keys_.begin() + static_cast<std::ptrdiff_t>(since - dropped_), keys_.end());
}

}  // namespace velmora::store

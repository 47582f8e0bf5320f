#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmora {

// One record that a step wrote: as it was before the step's first write and after its last.
// No `before`: the step created it; no `after`: the step deleted it.
template <class Record>
struct RecordChange {
  std::string id;
  std::optional<Record> before;
  std::optional<Record> after;
};

// What a list holder wrote while an undo step was being recorded. The holder notes each put
// and delete it makes; the sync engine writes the boxes without passing here, so a step never
// claims a record that another member's change brought in while it was open.
template <class Record>
class ChangeJournal {
 public:
  bool recording() const { return recording_; }

  // Starts a new collection; anything collected before is dropped.
  void start() {
    recording_ = true;
    changes_.clear();
    index_.clear();
  }

  // Ends the collection and gives the records written, in the order of their first write.
  std::vector<RecordChange<Record>> stop() {
    recording_ = false;
    index_.clear();
    return std::exchange(changes_, {});
  }

  // A write of `id`: `before` is the record as stored just before it, `after` as stored by it
  // (none for a delete). Only the first write of a record keeps its `before`.
  void note(const std::string& id, std::optional<Record> before, std::optional<Record> after) {
    if (!recording_) return;
    const auto [found, inserted] = index_.try_emplace(id, changes_.size());
    if (inserted) {
      changes_.push_back({id, std::move(before), std::move(after)});
    } else {
      changes_[found->second].after = std::move(after);
    }
  }

 private:
  bool recording_ = false;
  std::vector<RecordChange<Record>> changes_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace velmora

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/data/adapters/stored_record.h"
#include "app/data/repositories/deletion_notes.h"
#include "app/data/store/box.h"

namespace velmora {

// An open box of T records, as its accessor gives it. Reads and writes go straight to the
// box; a box that was closed since raises the store's error ("Box has already been closed.").
template <class T>
class RecordBox {
 public:
  explicit RecordBox(std::shared_ptr<store::Box> box) : box_(std::move(box)) {}

  store::Box& box() const { return *box_; }

  // The records in key order.
  std::vector<T> values() const {
    box_->checkBoxOpen();
    std::vector<T> records;
    for (const store::Value& value : box_->boxValues()) {
      if (std::shared_ptr<const T> record = storedRecord<T>(value)) records.push_back(*record);
    }
    return records;
  }

  // The first record in key order for which match holds.
  template <class Match>
  std::optional<T> findFirst(Match match) const {
    box_->checkBoxOpen();
    for (const store::Value& value : box_->boxValues()) {
      std::shared_ptr<const T> record = storedRecord<T>(value);
      if (record && match(*record)) return *record;
    }
    return std::nullopt;
  }

  // The record under the key, or none.
  std::optional<T> get(std::string_view key) const {
    box_->checkBoxOpen();
    if (std::shared_ptr<const T> record = storedRecord<T>(box_->getValue(key))) return *record;
    return std::nullopt;
  }

  // Under its id; returns once the frame is written.
  void put(const T& record) const { put(record.id(), record); }
  void put(std::string_view key, const T& record) const {
    if constexpr (deletion_notes::kNotedRecord<T>) {
      // A record that leaves its team space is noted like a deletion there; one that comes
      // back withdraws such a note.
      if (deletion_notes::wanted()) noteWriting(key, record);
    }
    box_->putValue(store::Key(key), storedValue(record));
  }

  // Each under its id, in one write; noted like put.
  void putAll(const std::vector<T>& records) const {
    std::vector<std::pair<store::Key, store::Value>> pairs;
    pairs.reserve(records.size());
    for (const T& record : records) {
      if constexpr (deletion_notes::kNotedRecord<T>) {
        if (deletion_notes::wanted()) noteWriting(record.id(), record);
      }
      pairs.emplace_back(store::Key(record.id()), storedValue(record));
    }
    box_->putAllValues(std::move(pairs));
  }

  void remove(std::string_view key) const {
    if constexpr (deletion_notes::kNotedRecord<T>) {
      if (deletion_notes::wanted()) {
        if (const std::shared_ptr<const T> old = stored(key)) deletion_notes::recordRemoving(*old);
      }
    }
    box_->deleteKey(key);
  }

  // Each key removed, in one write; noted like remove.
  void removeAll(const std::vector<std::string>& keys) const {
    if (keys.empty()) return;
    std::vector<store::Key> gone;
    gone.reserve(keys.size());
    for (const std::string& key : keys) {
      if constexpr (deletion_notes::kNotedRecord<T>) {
        if (deletion_notes::wanted()) {
          if (const std::shared_ptr<const T> old = stored(key)) deletion_notes::recordRemoving(*old);
        }
      }
      gone.emplace_back(key);
    }
    box_->deleteKeys(gone);
  }

 private:
  void noteWriting(std::string_view key, const T& record) const {
    if (const std::shared_ptr<const T> old = stored(key)) {
      deletion_notes::recordReplacing(*old, record);
    } else {
      deletion_notes::recordPlacing(record);
    }
  }

  std::shared_ptr<const T> stored(std::string_view key) const {
    box_->checkBoxOpen();
    return storedRecord<T>(box_->getValue(key));
  }

  std::shared_ptr<store::Box> box_;
};

// A find operation: the first matching record of the box that `open` gives, or none. It never
// raises: a box that is not open, one closed on the way and any failure of the read give none.
template <class Open, class Match>
auto findRecord(Open open, Match match) noexcept -> decltype(open().findFirst(match)) {
  try {
    return open().findFirst(match);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace velmora

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/data/repositories/record_box.h"
#include "app/data/store/box.h"
#include "app/data/store/write_journal.h"

namespace velmora {

// A list holder's reading of a box: the records in key order, with where the box's write journal
// stood when they were read. After the holder wrote a record it asks for what was written since
// (its own writes and anyone else's, a sync pull's too) and brings only those entries of its list
// up to date, so the list still equals the box without every record being read and copied again.
// It says "read everything" when it cannot place entries by key: another box (reopened), more
// keys written than the journal keeps or than worth placing one by one, an integer key, or a
// record that stands under a key other than its id.
template <class T>
class BoxListing {
 public:
  // A key written since the last reading, with its record as the box holds it now; none when it
  // holds none under the key or the holder leaves it out of its list.
  struct Entry {
    std::string key;
    std::optional<T> record;
  };

  // Every record of the box that keep takes, in key order, as RecordBox::values gives them.
  template <class Keep>
  std::vector<T> readAll(const RecordBox<T>& records, Keep keep) {
    const store::Box& box = records.box();
    box.checkBoxOpen();
    std::vector<T> list;
    bool byKey = true;
    for (const store::IndexEntry& entry : box.keyIndex()) {
      const std::shared_ptr<const T> record = storedRecord<T>(entry.value());
      if (!record) continue;
      byKey = byKey && !entry.key().isInteger() && entry.key().text() == record->id();
      if (keep(*record)) list.push_back(*record);
    }
    box_ = box.weak_from_this();
    writes_ = store::writesOf(box).count();
    byKey_ = byKey;
    shownOnly_.clear();
    return list;
  }

  // The entries written since the last reading (each key once, oldest first), or none when the
  // list must be read in full again. On success the reading counts as caught up: place them.
  template <class Keep>
  std::optional<std::vector<Entry>> readWritten(const RecordBox<T>& records, Keep keep,
                                                std::size_t mostKeys = kMostKeys) {
    const store::Box& box = records.box();
    if (!byKey_ || box_.lock().get() != &box) return std::nullopt;
    const std::optional<std::vector<store::Key>> written = store::writesOf(box).keysSince(writes_);
    if (!written) return std::nullopt;
    std::vector<std::string> keys(shownOnly_.begin(), shownOnly_.end());
    for (const store::Key& key : *written) {
      if (key.isInteger()) return std::nullopt;
      keys.push_back(key.text());
    }
    std::vector<Entry> entries;
    std::unordered_set<std::string> once;
    for (const std::string& key : keys) {
      if (!once.insert(key).second) continue;
      if (once.size() > mostKeys) return std::nullopt;
      std::optional<T> record = records.get(key);
      if (record && record->id() != key) return std::nullopt;
      if (record && !keep(*record)) record.reset();
      entries.push_back({key, std::move(record)});
    }
    writes_ = store::writesOf(box).count();
    shownOnly_.clear();
    return entries;
  }

  // Whether the box was written since the list was read or last caught up.
  bool isBehind(const RecordBox<T>& records) const {
    const store::Box& box = records.box();
    return box_.lock().get() != &box || store::writesOf(box).count() != writes_;
  }

  // The list from readAll with each entry put at its key position or taken out.
  static void place(std::vector<T>& list, std::vector<Entry>& entries) {
    // A batch (a paste's nodes) goes in with one pass over the list rather than a move of the
    // list's tail for each entry.
    constexpr std::size_t kPlacedOneByOne = 8;
    if (entries.size() > kPlacedOneByOne) {
      placeInOnePass(list, entries);
      return;
    }
    for (Entry& entry : entries) {
      const store::KeyView key(entry.key);
      const auto at = std::lower_bound(list.begin(), list.end(), key, [](const T& record, store::KeyView wanted) {
        return store::KeyView(record.id()) < wanted;
      });
      const bool present = at != list.end() && at->id() == entry.key;
      if (entry.record && present) {
        *at = std::move(*entry.record);
      } else if (entry.record) {
        list.insert(at, std::move(*entry.record));
      } else if (present) {
        list.erase(at);
      }
    }
  }

  // Where the list (as readAll and place leave it) holds the record with the id, or none. While
  // every record stands under its id the list is in key order and is searched by halves; else
  // it is walked, the first record with the id counting.
  std::optional<std::size_t> indexOf(const std::vector<T>& list, std::string_view id) const {
    if (!byKey_) {
      const auto at = std::find_if(list.begin(), list.end(), [id](const T& record) { return record.id() == id; });
      if (at == list.end()) return std::nullopt;
      return static_cast<std::size_t>(at - list.begin());
    }
    const auto at = std::lower_bound(list.begin(), list.end(), store::KeyView(id),
                                     [](const T& record, store::KeyView wanted) { return store::KeyView(record.id()) < wanted; });
    if (at == list.end() || at->id() != id) return std::nullopt;
    return static_cast<std::size_t>(at - list.begin());
  }

  // The list shows the record under the key as it is only in memory (a preview before a store, or
  // one that never comes): the next readWritten reads that key again too.
  void shownOnlyInList(std::string key) { shownOnly_.insert(std::move(key)); }

  // The ids of the entries, for the holder's change notice.
  static std::vector<std::string> keysOf(const std::vector<Entry>& entries) {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries) keys.push_back(entry.key);
    return keys;
  }

 private:
  static void placeInOnePass(std::vector<T>& list, std::vector<Entry>& entries) {
    std::vector<Entry*> byKey;
    byKey.reserve(entries.size());
    for (Entry& entry : entries) byKey.push_back(&entry);
    std::sort(byKey.begin(), byKey.end(),
              [](const Entry* a, const Entry* b) { return store::KeyView(a->key) < store::KeyView(b->key); });
    std::vector<T> placed;
    placed.reserve(list.size() + entries.size());
    auto at = list.begin();
    for (Entry* entry : byKey) {
      const store::KeyView key(entry->key);
      for (; at != list.end() && store::KeyView(at->id()) < key; ++at) placed.push_back(std::move(*at));
      // The entry's record takes the place of the one under its key, or the key's place is left out.
      if (at != list.end() && at->id() == entry->key) ++at;
      if (entry->record) placed.push_back(std::move(*entry->record));
    }
    for (; at != list.end(); ++at) placed.push_back(std::move(*at));
    list = std::move(placed);
  }

  // Above this many keys one full reading costs about what placing them one by one does.
  static constexpr std::size_t kMostKeys = 256;

  std::weak_ptr<const store::Box> box_;
  std::uint64_t writes_ = 0;
  bool byKey_ = false;
  std::unordered_set<std::string> shownOnly_;
};

}  // namespace velmora

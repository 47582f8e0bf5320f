#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/data/store/adapter_table.h"
#include "app/data/store/byte_writer.h"
#include "app/data/store/damage_report.h"
#include "app/data/store/frame.h"
#include "app/data/store/key_index.h"
#include "app/data/store/referenced_box.h"
#include "app/data/store/write_journal.h"

namespace velmora::store {

class BoxDirectory;
class BoxFile;

// One open box: its key index in memory and its file on disk. Every call is synchronous and
// made on the UI thread: a write returns once its frames are in the file (one pwrite for the
// whole write, nothing flushed to disk). A compaction that a write sets off copies the live
// frames on a thread of its own; a later write, or closing, puts the compacted file in place.
// It knows the store that opened it only as the directory of open boxes it leaves on closing.
class Box : public std::enable_shared_from_this<Box>, public ReferencedBox {
 public:
  // Opened by Cask::openBox, which is the registry and the directory.
  struct PrivateTag {};
  Box(PrivateTag, std::string name, const AdapterTable& registry, BoxDirectory& directory,
      HandledType valueType, std::unique_ptr<BoxFile> file);
  ~Box() override;
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

  const std::string& name() const { return name_; }
  const HandledType& valueType() const { return valueType_; }
  bool isOpen() const { return open_; }
  // True when opening cut damaged bytes out of the file: records written before the damage
  // may be gone, so a missing record here is not a sign that someone deleted it.
  bool recoveredAtOpen() const { return damageAtOpen_.has_value(); }
  const std::optional<DamageReport>& damageAtOpen() const { return damageAtOpen_; }

  // Throws CaskError "Box has already been closed." once the box is closed.
  void checkBoxOpen() const;

  // The stored value, or defaultValue when the key has no entry (a stored null is null).
  Value getValue(KeyView key, Value defaultValue = Value()) const;
  // The key is only read during the call, like every key these operations take.
  void putValue(KeyView key, Value value);
  // One frame per pair, in order, written in one append.
  void putAllValues(std::vector<std::pair<Key, Value>> pairs);
  void deleteKey(KeyView key);
  // One deletion frame per given key that has an entry now; nothing when none has.
  void deleteKeys(const std::vector<Key>& keys);

  // The values of all live entries in key order, read from the index as iterated.
  class Values {
   public:
    // Yields each value as a copy: a text kept in the box's arena is no Value until read.
    class Iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = Value;
      using reference = Value;
      using pointer = void;
      using difference_type = std::ptrdiff_t;
      Iterator() = default;
      explicit Iterator(IndexedSkipList::Iterator at) : at_(at) {}
      Value operator*() const { return at_->value(); }
      Iterator& operator++() { return ++at_, *this; }
      Iterator operator++(int) { Iterator old = *this; ++at_; return old; }
      friend bool operator==(const Iterator&, const Iterator&) = default;

     private:
      IndexedSkipList::Iterator at_;
    };
    explicit Values(const KeyIndex& index) : index_(&index) {}
    Iterator begin() const { return Iterator(index_->begin()); }
    Iterator end() const { return Iterator(index_->end()); }

   private:
    const KeyIndex* index_;
  };
  Values boxValues() const;
  bool isBoxEmpty() const;
  std::size_t length() const { return index_.length(); }

  // Frames in the file that carry no live entry; a write compacts the box once they are
  // more than 60 and more than 15 % of the live entries (or there are no live entries).
  std::int64_t deletedEntries() const { return index_.deletedEntries(); }
  static bool needsCompaction(std::int64_t deletedEntries, std::size_t liveEntries);

  // Sets a compaction off when the file has dead frames. Writes call it on their own; a caller
  // that needs old values gone from the file now (a deleted session token) asks, and settles.
  void compact();

  // Waits for a compaction under way and puts the compacted file in place (the next write
  // does this too, once the copy is done). Raises the compaction's failure; the box then goes
  // on with its old file and is not compacted again until it is opened anew.
  void settleCompaction();

  // Brings the box's appends to the disk now instead of a moment later.
  void flush();

  // Closes the file (flushed) and removes the lock; the store forgets the box. Later calls fail with
  // "Box has already been closed."; closing twice does nothing. A compaction under way is
  // settled first; if it fails, the box file stays as it was.
  void close();

  const KeyIndex& keyIndex() const { return index_; }
  // The keys of the latest writes since the box opened.
  const WriteJournal& writes() const { return writes_; }
  const BoxFile& file() const { return *file_; }

 private:
  friend class Cask;

  void load();
  void writeFrames(std::span<FrameToWrite> frames);
  void checkRecordPlacement(std::span<const FrameToWrite> frames) const;
  void maybeCompact();

  // What the CaskLists of its records reach it by.
  const std::string& referencedName() const override { return name_; }
  void checkOpenForReferences() const override { checkBoxOpen(); }
  std::optional<std::shared_ptr<const CaskObject>> referencedObject(KeyView key) const override;
  bool holdsObject(const CaskObject& object) const override;

  std::string name_;
  const AdapterTable& registry_;
  BoxDirectory* directory_;  // null once closed
  HandledType valueType_;
  std::unique_ptr<BoxFile> file_;
  KeyIndex index_;
  ByteWriter writer_;  // the bytes of the write under way
  WriteJournal writes_;
  bool open_ = true;
  std::optional<DamageReport> damageAtOpen_;
  bool compacting_ = false;  // set while compacting, and kept after a failed compaction
  std::int64_t deletedWhenCompactionStarted_ = 0;  // back into the count if it fails
};

}  // namespace velmora::store

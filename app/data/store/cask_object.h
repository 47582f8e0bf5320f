#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/data/store/key.h"
#include "app/data/store/record.h"
#include "app/data/store/record_holder.h"

namespace velmora::store {

class Box;

// Base of every record that a box holds directly. The store notes which box holds an
// instance and under which key: one instance lives in one box under one key at most, so a
// change stores a new copy. A copy starts in no box, with no key and no CaskList links.
class CaskObject : public Record {
 public:
  // The box that holds this instance; null when none does (or that box no longer exists).
  std::shared_ptr<Box> box() const { return box_.lock(); }
  const std::optional<Key>& key() const { return key_; }
  bool isInBox() const { return box() != nullptr; }

 protected:
  CaskObject() = default;
  CaskObject(const CaskObject&) : Record() {}
  CaskObject& operator=(const CaskObject&) { return *this; }
  ~CaskObject() override = default;

 private:
  friend class KeyIndex;
  friend class CaskList;

  void enterBox(std::weak_ptr<Box> box, Key key) const;
  // Leaves the box: every CaskList that resolved this instance drops it at its next use.
  void leaveBox() const;
  void linkCaskList(RecordHolder* list) const;
  void unlinkCaskList(RecordHolder* list) const;
  bool isLinkedTo(const RecordHolder* list) const;

  // The attachment is the store's bookkeeping, not part of the record's value.
  mutable std::weak_ptr<Box> box_;
  mutable std::optional<Key> key_;
  mutable std::vector<std::pair<RecordHolder*, int>> links_;  // list, how often it holds this
};

}  // namespace velmora::store

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/store/key.h"
#include "app/data/store/record_holder.h"

namespace velmora::store {

class BoxDirectory;
class CaskObject;
class ReferencedBox;

// A list of the records of one box, stored by reference: the box name and the records' keys
// (type 12). In memory it resolves the keys to the records that the box holds now, and each
// record knows the lists that hold it, so a record that leaves its box drops out of them.
// A list reaches its box only through ReferencedBox, and the store's open boxes through
// BoxDirectory: a list is a value, and values lie below the boxes that hold them.
//
// Invariant: every resolved record is linked to this list once per position it holds.
class CaskList : public RecordHolder {
 public:
  using Object = std::shared_ptr<const CaskObject>;

  // As read from a box file: resolved against the open box of that name among the boxes.
  CaskList(std::string boxName, std::vector<Key> keys, BoxDirectory* boxes);
  // A new, empty list of the records of an open box.
  explicit CaskList(const std::shared_ptr<ReferencedBox>& box);
  ~CaskList();
  CaskList(const CaskList&) = delete;
  CaskList& operator=(const CaskList&) = delete;

  const std::string& boxName() const { return boxName_; }
  // The keys as read; resolution passes over those that have no entry.
  const std::vector<Key>& keys() const { return keys_; }

  // The records, resolved at first use; a record that left its box is dropped here.
  const std::vector<Object>& resolveObjects();
  // The keys of the records it resolves to now: what is written back.
  std::vector<Key> resolvedKeys();

  std::size_t size() { return resolveObjects().size(); }
  bool empty() { return resolveObjects().empty(); }
  const Object& at(std::size_t index) { return resolveObjects().at(index); }
  bool contains(const Object& object) { return indexOf(object) >= 0; }
  std::ptrdiff_t indexOf(const Object& object);

  // Every record put in must be in the list's box.
  void set(std::size_t index, Object object);
  void add(Object object);
  void addAll(const std::vector<Object>& objects);
  // Shortens the list to n records.
  void setLength(std::size_t n);
  Object removeLast();
  void removeRange(std::size_t start, std::size_t end);
  bool remove(const Object& object);
  Object removeAt(std::size_t index);
  // Puts source[skip + m] at start + m for every m below end - start.
  void setRange(std::size_t start, std::size_t end, const std::vector<Object>& source, std::size_t skip = 0);

 private:
  std::shared_ptr<ReferencedBox> box();
  void checkInBox(const Object& object);
  std::vector<Object>& objects();

  std::string boxName_;
  std::vector<Key> keys_;
  BoxDirectory* boxes_ = nullptr;
  std::optional<std::weak_ptr<ReferencedBox>> box_;  // set when first found
  std::optional<std::vector<Object>> objects_;
};

}  // namespace velmora::store

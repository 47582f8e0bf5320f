/*
 * Holds an ordered list of references to records of one box, known at first by box name and keys
 * alone. The methods that need records go through objects(), which resolves the keys once and
 * later drops records that have lost their link. Each slot stands for one link on its record, so
 * code that fills a slot links and code that empties one unlinks. Changes go through set, add,
 * addAll and setLength, on which the removals and setRange are built.
 */
#include "app/data/store/cask_list.h"

#include <algorithm>
#include <stdexcept>

#include "app/data/store/box_directory.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/cask_object.h"
#include "app/data/store/referenced_box.h"

namespace velmora::store {

// objects_ stays unset, so nothing is looked up until first use. With null boxes, the first lookup
// throws.
CaskList::CaskList(std::string boxName, std::vector<Key> keys, BoxDirectory* boxes)
    : boxName_(std::move(boxName)), keys_(std::move(keys)), boxes_(boxes) {}

// A new list starts resolved and empty, so its keys are not consulted.
CaskList::CaskList(const std::shared_ptr<ReferencedBox>& box)
    : boxName_(box->referencedName()), box_(box), objects_(std::vector<Object>()) {}

// Takes back one link for each slot. A list that was never resolved has made none.
CaskList::~CaskList() {
  if (!objects_) return;
  for (const Object& object : *objects_) object->unlinkCaskList(this);
}

std::shared_ptr<ReferencedBox> CaskList::box() {
  if (!box_) {
    std::shared_ptr<ReferencedBox> open = boxes_ ? boxes_->findReferencedBox(boxName_) : nullptr;
    if (!open) throw CaskError("To use this list, you have to open the box \"" + boxName_ + "\" first.");
    box_ = open;
  }
  // The box is held without owning it. Once box_ is set, the name is not looked up again here:
  // when that box is gone this throws, even if another of the same name is open.
  std::shared_ptr<ReferencedBox> found = box_->lock();
  if (!found) throw CaskError("Box has already been closed.");
  return found;
}

const std::vector<CaskList::Object>& CaskList::resolveObjects() { return objects(); }

std::vector<CaskList::Object>& CaskList::objects() {
  if (invalidated_) {
    // Records no longer linked to this list are dropped here, at the next use, so positions and
    // length can change between two calls.
    if (objects_) std::erase_if(*objects_, [this](const Object& object) { return !object->isLinkedTo(this); });
    invalidated_ = false;
  }
  if (objects_) return *objects_;
  const std::shared_ptr<ReferencedBox> owner = box();
  owner->checkOpenForReferences();
  std::vector<Object> resolved;
  for (const Key& key : keys_) {
    std::optional<Object> found = owner->referencedObject(key);
    // A key without a record is skipped: keys 3, 8 and 9 with 8 deleted give two objects, and
    // resolvedKeys then returns 3 and 9.
    if (!found) continue;
    Object object = std::move(*found);
    if (!object || !object->isInBox()) throw CaskError("This object is currently not in a box.");
    object->linkCaskList(this);
    resolved.push_back(std::move(object));
  }
  objects_ = std::move(resolved);
  return *objects_;
}

std::vector<Key> CaskList::resolvedKeys() {
  std::vector<Key> keys;
  for (const Object& object : objects()) keys.push_back(*object->key());
  return keys;
}

std::ptrdiff_t CaskList::indexOf(const Object& object) {
  const std::vector<Object>& list = objects();
  // Compares pointers, so another object with equal contents is not found.
  const auto at = std::find(list.begin(), list.end(), object);
  return at == list.end() ? -1 : at - list.begin();
}

void CaskList::checkInBox(const Object& object) {
  if (!object || !box()->holdsObject(*object)) {
    throw CaskError("CaskObjects needs to be in the box \"" + boxName_ + "\".");
  }
}

void CaskList::set(std::size_t index, Object object) {
  std::vector<Object>& list = objects();
  checkInBox(object);
  // An index past the end throws here, before any link changes.
  Object& slot = list.at(index);
  object->linkCaskList(this);  // before the unlink, so a record set over itself stays linked
  std::swap(slot, object);
  // After the swap, object is the record that was replaced.
  object->unlinkCaskList(this);
}

void CaskList::add(Object object) {
  std::vector<Object>& list = objects();
  checkInBox(object);
  object->linkCaskList(this);
  list.push_back(std::move(object));
}

void CaskList::addAll(const std::vector<Object>& objectsToAdd) {
  std::vector<Object>& list = objects();
  for (const Object& object : objectsToAdd) {
    checkInBox(object);
    object->linkCaskList(this);
  }
  list.insert(list.end(), objectsToAdd.begin(), objectsToAdd.end());
}

void CaskList::setLength(std::size_t n) {
  std::vector<Object>& list = objects();
  if (n > list.size()) throw std::out_of_range("A CaskList can only be shortened.");
  // Unlinks before the resize, which drops the list's pointers to these records.
  for (std::size_t i = n; i < list.size(); ++i) list[i]->unlinkCaskList(this);
  list.resize(n);
}

CaskList::Object CaskList::removeLast() {
  std::vector<Object>& list = objects();
  if (list.empty()) throw std::logic_error("No element");
  // The copy keeps the record alive after its slot is gone.
  Object last = list.back();
  setLength(list.size() - 1);
  return last;
}

void CaskList::removeRange(std::size_t start, std::size_t end) {
  std::vector<Object>& list = objects();
  if (start > end || end > list.size()) throw std::out_of_range("Range outside the list.");
  const std::size_t count = end - start;
  // Moves the tail down, then cuts the end. Removing [1, 3) from A B C D E sets D over B and E
  // over C, giving A D E D E, and setLength(3) drops the last two. D and E gain one link and lose
  // one; B and C lose theirs.
  for (std::size_t j = end; j < list.size(); ++j) set(j - count, list[j]);
  setLength(list.size() - count);
}

// Removes the first occurrence only.
bool CaskList::remove(const Object& object) {
  const std::ptrdiff_t index = indexOf(object);
  if (index < 0) return false;
  removeRange(static_cast<std::size_t>(index), static_cast<std::size_t>(index) + 1);
  return true;
}

CaskList::Object CaskList::removeAt(std::size_t index) {
  Object object = objects().at(index);
  removeRange(index, index + 1);
  return object;
}

void CaskList::setRange(std::size_t start, std::size_t end, const std::vector<Object>& source, std::size_t skip) {
  const std::vector<Object>& list = objects();
  if (start > end || end > list.size()) throw std::out_of_range("Range outside the list.");
  // An empty range returns before source is examined, so skip may then lie past its end.
  if (start == end) return;
  // Testing skip first keeps the subtraction from wrapping.
  if (source.size() < skip || source.size() - skip < end - start) throw std::logic_error("Too few elements");
  // The source may be this list's own vector, as resolveObjects returns it. Setting [1, 4) of A B
  // C D from itself with skip 0 must give A A B C; without the copy, A would spread over all four
  // slots.
  const std::vector<Object> copy(source.begin() + static_cast<std::ptrdiff_t>(skip), source.end());
  for (std::size_t m = 0; m < end - start; ++m) set(start + m, copy[m]);
}

}  // namespace velmora::store

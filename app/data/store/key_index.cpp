/*
 * Applies frames to the in-memory entries, either directly while loading or through a transaction
 * that can be undone. Beginning a transaction changes the values and the hash table at once and
 * notes a step per frame; committing then walks the steps forward to record frame positions and
 * tell records they entered or left, while cancelling walks them backward. New entries wait in
 * pending_ until begin() merges them into the ordered list. An entry keeps its frame slot through
 * all of this, until its removal is final.
 */
#include "app/data/store/key_index.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "app/data/store/cask_object.h"

namespace velmora::store {
namespace {

// Null for a plain value, and also for a record that is not a CaskObject: such records are never
// told about the box.
const CaskObject* caskObjectOf(const StoredValue& stored) {
  const Value* value = stored.held();  // an arena text is never a record
  const RecordPtr* record = value ? value->getIf<RecordPtr>() : nullptr;
  return record ? dynamic_cast<const CaskObject*>(record->get()) : nullptr;
}

}  // namespace

// The list owns only its linked entries. Adopting a pending one yields a temporary owner, which
// destroys it at once while the list is still alive.
KeyIndex::~KeyIndex() {
  for (IndexEntry* entry : pending_) list_.adopt(entry);
}

// The key must be absent from the table. The new frame slot holds no position until the caller
// sets one.
IndexEntry* KeyIndex::add(KeyView key, Value value) {
  IndexEntryPtr entry = list_.makeEntry(key, std::move(value));
  IndexEntry* added = entry.get();
  added->frameSlot_ = frames_.take();
  table_.insert(added);
  restore(std::move(entry));
  return added;
}

// Puts a detached entry back among the pending ones; the hash table already holds it.
void KeyIndex::restore(IndexEntryPtr entry) {
  entry->pendingSlot_ = static_cast<std::uint32_t>(pending_.size());
  pending_.push_back(entry.release());
}

IndexEntryPtr KeyIndex::remove(IndexEntry* entry) {
  table_.erase(entry);
  if (entry->linked_) return list_.unlink(entry);
  // Swap it with the last pending entry.
  IndexEntry* last = pending_.back();
  // With A, B, C pending, removing A leaves C, B and C takes slot 0, so no other entry moves.
  // Removing the last one assigns it to itself.
  pending_[entry->pendingSlot_] = last;
  last->pendingSlot_ = entry->pendingSlot_;
  pending_.pop_back();
  return list_.adopt(entry);
}

IndexedSkipList::Iterator KeyIndex::begin() const {
  if (!pending_.empty()) {
    std::vector<IndexEntry*> sorted(pending_.begin(), pending_.end());
    std::sort(sorted.begin(), sorted.end(), [](const IndexEntry* a, const IndexEntry* b) { return a->key() < b->key(); });
    // The list receives the pending entries in key order, and clearing pending_ afterwards hands
    // over their ownership.
    list_.linkSorted(sorted);
    pending_.clear();
  }
  return list_.begin();
}

void KeyIndex::enter(const IndexEntry& entry) const {
  if (const CaskObject* object = caskObjectOf(entry.value_)) object->enterBox(owner_, Key(entry.key()));
}

// The old value left the index; a record leaves the box unless the same instance took its place.
void KeyIndex::leave(const StoredValue& oldValue, const StoredValue* newValue) const {
  const CaskObject* old = caskObjectOf(oldValue);
  // Putting the same instance again under its key must not make it leave, since it is still stored
  // there.
  if (old && !(newValue && caskObjectOf(*newValue) == old)) old->leaveBox();
}

void KeyIndex::insert(Frame frame) {
  IndexEntry* entry = table_.find(frame.key);
  if (frame.value) {
    if (entry) {
      // The exchange moves the old value out first, which empties the entry's arena text as the
      // assignment requires.
      StoredValue old = std::exchange(entry->value_, StoredValue(std::move(*frame.value), list_.arena()));
      // The record must be told before release() resets the value that holds it.
      leave(old, &entry->value_);
      old.release(list_.arena());
      ++deletedEntries_;
    } else {
      entry = add(frame.key, std::move(*frame.value));
    }
    frames_.set(entry->frameSlot_, LiveFrame{frame.offset, frame.length});
    enter(*entry);
  } else if (entry) {
    IndexEntryPtr removed = remove(entry);
    frames_.release(removed->frameSlot_);
    leave(removed->value_, nullptr);
    ++deletedEntries_;
  }
}

bool KeyIndex::beginTransaction(std::span<FrameToWrite> frames) {
  assert(!inTransaction_ && "box writes are synchronous: one transaction at a time");
  steps_.clear();
  bool changed = false;
  for (FrameToWrite& frame : frames) {
    IndexEntry* found = table_.find(frame.key);
    // Unchanged frames get a step too, because their bytes still count when commit works out the
    // offsets.
    Step& step = steps_.emplace_back(Step{Step::unchanged, nullptr, nullptr, StoredValue(), -1, 0, frame.length});
    if (frame.value) {
      if (found) {
        step.kind = Step::replaced;
        step.entry = found;
        step.oldValue = std::exchange(found->value_, StoredValue(std::move(*frame.value), list_.arena()));
        step.oldOffset = frames_[found->frameSlot_].offset;
        step.oldLength = frames_[found->frameSlot_].length;
      } else {
        step.kind = Step::added;
        step.entry = add(frame.key, std::move(*frame.value));
      }
      changed = true;
    } else if (found) {
      step.kind = Step::removed;
      // The entry stays alive in its step, so pointers to it in earlier steps of the same write
      // remain valid until the steps are cleared.
      step.detached = remove(found);
      changed = true;
    }
  }
  // After a false return there is nothing to commit or cancel, and both assert that a transaction
  // is open.
  inTransaction_ = changed;
  return changed;
}

void KeyIndex::commitTransaction(std::int64_t offset) {
  assert(inTransaction_);
  for (Step& step : steps_) {
    switch (step.kind) {
      case Step::replaced:
        ++deletedEntries_;
        leave(step.oldValue, &step.entry->value_);
        step.oldValue.release(list_.arena());
        [[fallthrough]];
      case Step::added:
        frames_.set(step.entry->frameSlot_, LiveFrame{offset, step.frameLength});
        enter(*step.entry);
        break;
      case Step::removed:
        ++deletedEntries_;
        frames_.release(step.detached->frameSlot_);
        leave(step.detached->value_, nullptr);
        break;
      case Step::unchanged:
        break;
    }
    // From offset 100, frames of 20 and 30 bytes lie at 100 and 120.
    offset += step.frameLength;
  }
  steps_.clear();
  inTransaction_ = false;
}

// Records need no undoing here, as they enter and leave only at commit.
void KeyIndex::cancelTransaction() {
  assert(inTransaction_);
  // Undo in reverse, so a key written twice in one write returns to its first state.
  for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
    switch (step->kind) {
      case Step::added:
        frames_.release(remove(step->entry)->frameSlot_);  // destroyed here
        break;
      case Step::replaced:
        // The new arena text goes back first: the assignment below accepts only a value without
        // one.
        step->entry->value_.release(list_.arena());
        step->entry->value_ = std::move(step->oldValue);
        frames_.set(step->entry->frameSlot_, LiveFrame{step->oldOffset, step->oldLength});
        break;
      case Step::removed:
        // The entry returns as pending even if it was linked before. It kept its frame slot, so
        // its position needs no restoring.
        table_.insert(step->detached.get());
        restore(std::move(step->detached));
        break;
      case Step::unchanged:
        break;
    }
  }
  steps_.clear();
  inTransaction_ = false;
}

}  // namespace velmora::store

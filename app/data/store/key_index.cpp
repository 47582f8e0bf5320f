#include "app/data/store/key_index.h"

#include <cassert>

#include "app/data/store/cask_object.h"

namespace velmora::store {
namespace {

const CaskObject* caskObjectOf(const Value& value) {
  const RecordPtr* record = value.getIf<RecordPtr>();
  return record ? dynamic_cast<const CaskObject*>(record->get()) : nullptr;
}

}  // namespace

void KeyIndex::enter(const IndexEntry& entry) const {
  if (const CaskObject* object = caskObjectOf(entry.value)) object->enterBox(owner_, Key(entry.key()));
}

// The old value left the index; a record leaves the box unless the same instance took its place.
void KeyIndex::leave(const Value& oldValue, const Value* newValue) const {
  const CaskObject* old = caskObjectOf(oldValue);
  if (old && !(newValue && caskObjectOf(*newValue) == old)) old->leaveBox();
}

void KeyIndex::insert(Frame frame) {
  IndexedSkipList::Path path = list_.locate(frame.key);
  if (frame.value) {
    IndexEntry* entry = path.found;
    if (entry) {
      Value old = std::exchange(entry->value, std::move(*frame.value));
      leave(old, &entry->value);
      ++deletedEntries_;
    } else {
      entry = list_.insert(path, frame.key, std::move(*frame.value));
    }
    entry->offset = frame.offset;
    entry->length = frame.length;
    enter(*entry);
  } else if (path.found) {
    IndexEntryPtr removed = list_.remove(path);
    leave(removed->value, nullptr);
    ++deletedEntries_;
  }
}

bool KeyIndex::beginTransaction(std::vector<Frame>& frames) {
  assert(!pending_ && "box writes are synchronous: one transaction at a time");
  std::vector<Step> steps;
  steps.reserve(frames.size());
  bool changed = false;
  for (Frame& frame : frames) {
    IndexedSkipList::Path path = list_.locate(frame.key);
    Step step{Step::unchanged, nullptr, nullptr, Value(), -1, 0, frame.length};
    if (frame.value) {
      if (path.found) {
        step.kind = Step::replaced;
        step.entry = path.found;
        step.oldValue = std::exchange(path.found->value, std::move(*frame.value));
        step.oldOffset = path.found->offset;
        step.oldLength = path.found->length;
      } else {
        step.kind = Step::added;
        step.entry = list_.insert(path, frame.key, std::move(*frame.value));
      }
      changed = true;
    } else if (path.found) {
      step.kind = Step::removed;
      step.detached = list_.remove(path);
      changed = true;
    }
    steps.push_back(std::move(step));
  }
  if (changed) pending_ = std::move(steps);
  return changed;
}

void KeyIndex::commitTransaction(std::int64_t offset) {
  assert(pending_);
  for (Step& step : *pending_) {
    switch (step.kind) {
      case Step::replaced:
        ++deletedEntries_;
        leave(step.oldValue, &step.entry->value);
        [[fallthrough]];
      case Step::added:
        step.entry->offset = offset;
        step.entry->length = step.frameLength;
        enter(*step.entry);
        break;
      case Step::removed:
        ++deletedEntries_;
        leave(step.detached->value, nullptr);
        break;
      case Step::unchanged:
        break;
    }
    offset += step.frameLength;
  }
  pending_.reset();
}

void KeyIndex::cancelTransaction() {
  assert(pending_);
  // Undo in reverse, so a key written twice in one write returns to its first state.
  for (auto step = pending_->rbegin(); step != pending_->rend(); ++step) {
    switch (step->kind) {
      case Step::added: {
        IndexedSkipList::Path path = list_.locate(step->entry->key());
        list_.remove(path);  // destroyed here
        break;
      }
      case Step::replaced:
        step->entry->value = std::move(step->oldValue);
        step->entry->offset = step->oldOffset;
        step->entry->length = step->oldLength;
        break;
      case Step::removed:
        list_.relink(std::move(step->detached));
        break;
      case Step::unchanged:
        break;
    }
  }
  pending_.reset();
}

}  // namespace velmora::store

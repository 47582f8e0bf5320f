#include "app/data/store/box.h"

#include "app/data/store/batch_marks.h"
#include "app/data/store/block_maker.h"
#include "app/data/store/box_directory.h"
#include "app/data/store/box_file.h"
#include "app/data/store/byte_writer.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/cask_object.h"
#include "app/data/store/compaction_job.h"
#include "app/data/store/write_journal.h"

#include <system_error>
#include <unordered_map>

namespace velmora::store {

const WriteJournal& writesOf(const Box& box) { return box.writes(); }

Box::Box(PrivateTag, std::string name, const AdapterTable& registry, BoxDirectory& directory,
         HandledType valueType, std::unique_ptr<BoxFile> file)
    : name_(std::move(name)),
      registry_(registry),
      directory_(&directory),
      valueType_(std::move(valueType)),
      file_(std::move(file)),
      writer_(registry) {}

Box::~Box() = default;

void Box::load() {
  try {
    BlockMaker::shared().start();  // the index's blocks are made ahead there as the box grows
  } catch (const std::system_error&) {
    // No thread to spare: a growing index makes its blocks itself.
  }
  index_.setOwner(weak_from_this());
  damageAtOpen_ = file_->load(name_, registry_, index_);
}

void Box::checkBoxOpen() const {
  if (!open_) throw CaskError("Box has already been closed.");
}

std::optional<std::shared_ptr<const CaskObject>> Box::referencedObject(KeyView key) const {
  const IndexEntry* entry = index_.find(key);
  if (!entry) return std::nullopt;
  const Value* value = entry->heldValue();
  const RecordPtr* record = value ? value->getIf<RecordPtr>() : nullptr;
  return record ? std::dynamic_pointer_cast<const CaskObject>(*record) : nullptr;
}

bool Box::holdsObject(const CaskObject& object) const { return object.box().get() == this; }

Value Box::getValue(KeyView key, Value defaultValue) const {
  checkBoxOpen();
  const IndexEntry* entry = index_.find(key);
  return entry ? entry->value() : std::move(defaultValue);
}

void Box::putValue(KeyView key, Value value) {
  FrameToWrite frame{key, &value};
  writeFrames({&frame, 1});
}

void Box::putAllValues(std::vector<std::pair<Key, Value>> pairs) {
  std::vector<FrameToWrite> frames;
  frames.reserve(pairs.size());
  for (auto& [key, value] : pairs) frames.push_back({key, &value});
  writeFrames(frames);
}

void Box::deleteKey(KeyView key) { deleteKeys({Key(key)}); }

void Box::deleteKeys(const std::vector<Key>& keys) {
  std::vector<FrameToWrite> frames;
  for (const Key& key : keys) {
    if (index_.find(key)) frames.push_back({key, nullptr});
  }
  if (frames.empty()) return;
  writeFrames(frames);
}

Box::Values Box::boxValues() const {
  checkBoxOpen();
  return Values(index_);
}

bool Box::isBoxEmpty() const {
  checkBoxOpen();
  return index_.length() == 0;
}

// One instance lives in one box under one key; checked for the whole write before anything
// changes, so a refused write leaves the index and the records as they were.
void Box::checkRecordPlacement(std::span<const FrameToWrite> frames) const {
  // By instance, so a write of many records costs no comparison of each with all the others.
  std::unordered_map<const CaskObject*, KeyView> placed;
  for (const FrameToWrite& frame : frames) {
    const RecordPtr* record = frame.value ? frame.value->getIf<RecordPtr>() : nullptr;
    const auto* object = record ? dynamic_cast<const CaskObject*>(record->get()) : nullptr;
    if (!object) continue;
    std::optional<KeyView> current;
    if (const std::shared_ptr<Box> box = object->box()) {
      if (box.get() != this) {
        throw CaskError("The same instance of an CaskObject cannot be stored in two different boxes.");
      }
      current = KeyView(*object->key());
    }
    if (const auto earlier = placed.find(object); earlier != placed.end()) current = earlier->second;
    if (current && *current != frame.key) {
      throw CaskError("The same instance of an CaskObject cannot be stored with two different keys (\"" +
                      toString(*current) + "\" and \"" + toString(frame.key) + "\").");
    }
    placed.emplace(object, frame.key);
  }
}

void Box::writeFrames(std::span<FrameToWrite> frames) {
  checkBoxOpen();
  checkRecordPlacement(frames);
  // Encoding refuses what the format cannot hold before the index or the file change.
  writer_.reset();
  // Several frames are a batch, between marks that let recovery take it whole or not at all.
  const bool batch = frames.size() > 1;
  const auto count = static_cast<std::uint32_t>(frames.size());
  const std::uint32_t openingLength = batch ? writer_.writeFrame(batchOpeningKey(count), nullptr) : 0;
  for (FrameToWrite& frame : frames) {
    if (isMarkKey(frame.key)) throw CaskError("Text keys that start with U+0000 are kept for the store's own marks.");
    frame.length = writer_.writeFrame(frame.key, frame.value);
  }
  if (batch) writer_.writeFrame(batchClosingKey(count), nullptr);
  if (!index_.beginTransaction(frames)) return;
  std::int64_t offset;
  try {
    offset = file_->appendFrames(writer_.toBytes());
  } catch (...) {
    index_.cancelTransaction();
    throw;
  }
  index_.commitTransaction(offset + openingLength);
  for (const FrameToWrite& frame : frames) writes_.add(frame.key);
  if (file_->isCompactionCopied()) settleCompaction();
  maybeCompact();
}

bool Box::needsCompaction(std::int64_t deletedEntries, std::size_t liveEntries) {
  if (deletedEntries <= 60) return false;
  return liveEntries == 0 || static_cast<double>(deletedEntries) / static_cast<double>(liveEntries) > 0.15;
}

void Box::maybeCompact() {
  if (needsCompaction(index_.deletedEntries(), index_.length())) compact();
}

void Box::compact() {
  checkBoxOpen();
  if (index_.deletedEntries() == 0) return;
  // After a failed compaction the flag stays set: this box is not compacted again until it
  // is opened anew, and later requests only reset the count. The count starts again from 0
  // at once: every frame that dies from now on is in the compacted file too.
  if (!compacting_) {
    compacting_ = true;
    file_->startCompaction(index_.frameTable().snapshot());
    deletedWhenCompactionStarted_ = index_.deletedEntries();
  }
  index_.resetDeletedEntries();
}

void Box::settleCompaction() {
  checkBoxOpen();
  if (!file_->isCompacting()) return;
  try {
    file_->finishCompaction(index_.frameTable());
  } catch (...) {
    // The old file still holds every frame that died before the compaction began.
    index_.addDeletedEntries(deletedWhenCompactionStarted_);
    throw;
  }
  compacting_ = false;
}

void Box::flush() {
  checkBoxOpen();
  file_->flush();
}

void Box::close() {
  if (!open_) return;
  try {
    settleCompaction();
  } catch (...) {
    // Closing goes on: the old box file holds every frame.
  }
  open_ = false;
  if (directory_) directory_->forgetBox(*this);
  directory_ = nullptr;
  file_->close();
}

}  // namespace velmora::store

#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "app/data/store/cask_object.h"
#include "app/data/store/record.h"
#include "app/data/store/type_registry.h"
#include "app/data/store/value.h"

namespace velmora {

class AppSettings;
class Board;
class Brainstorm;
class Category;
class DailyStats;
class Event;
class Folder;
class Label;
class MindMapNode;
class Space;
class Task;

// The records that a box holds directly. They are stored as CaskObjects, so the store can
// note the box and key of each instance; the records held inside them are plain values.
template <class T>
inline constexpr bool kHeldInBox = false;
template <> inline constexpr bool kHeldInBox<AppSettings> = true;
template <> inline constexpr bool kHeldInBox<Board> = true;
template <> inline constexpr bool kHeldInBox<Brainstorm> = true;
template <> inline constexpr bool kHeldInBox<Category> = true;
template <> inline constexpr bool kHeldInBox<DailyStats> = true;
template <> inline constexpr bool kHeldInBox<Event> = true;
template <> inline constexpr bool kHeldInBox<Folder> = true;
template <> inline constexpr bool kHeldInBox<Label> = true;
template <> inline constexpr bool kHeldInBox<MindMapNode> = true;
template <> inline constexpr bool kHeldInBox<Space> = true;
template <> inline constexpr bool kHeldInBox<Task> = true;

// A record as the box store holds it. The records themselves know nothing of the store; this
// wrapper is the store value that a record adapter writes and reads. Each put wraps the
// record anew, so one instance is never asked to live in two boxes or under two keys.
template <class T>
class StoredRecord final
    : public std::conditional_t<kHeldInBox<T>, store::CaskObject, store::Record> {
 public:
  explicit StoredRecord(T record) : record_(std::move(record)) {}
  const T& record() const { return record_; }

 private:
  T record_;
};

// The store value of a record: what a box is given for it.
template <class T>
store::Value storedValue(T record) {
  return store::Value(std::make_shared<const StoredRecord<T>>(std::move(record)));
}

// The record held in a store value, or null when the value holds no record of type T. The
// pointer shares ownership with the value, so it outlives a value fetched for the call.
template <class T>
std::shared_ptr<const T> storedRecord(const store::Value& value) {
  const std::shared_ptr<const StoredRecord<T>> stored = value.record<StoredRecord<T>>();
  if (!stored) return nullptr;
  return std::shared_ptr<const T>(stored, &stored->record());
}

// The value type of a box of T records (and the type its adapter handles), named after the
// record, so the store's messages say "Box<Task>".
template <class T>
store::HandledType storedType() {
  store::HandledType type = store::HandledType::of<StoredRecord<T>>();
  type.name = store::typeName(typeid(T));
  return type;
}

}  // namespace velmora

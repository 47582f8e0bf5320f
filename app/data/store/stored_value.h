#pragma once

#include <cstdint>
#include <string>

#include "app/data/store/entry_arena.h"
#include "app/data/store/value.h"

namespace velmora::store {

// The value of one index entry. A text too long for the string's own inline buffer and no
// longer than an arena block is copied into the box's arena and its heap buffer goes back at
// once: the next put takes that same buffer again, so a growing box touches new memory only
// in the arena's large chunks instead of a fresh heap page every dozen puts. Anything else
// (records, lists, short and very long texts) stays a Value.
//
// An arena text belongs to the arena it was copied into: release() gives it back there, and
// a StoredValue that still holds one is only destroyed together with that arena.
class StoredValue {
 public:
  StoredValue() = default;
  StoredValue(Value&& value, EntryArena& arena);
  StoredValue(StoredValue&& other) noexcept;
  // Only onto a StoredValue that holds no arena text (an empty or released one).
  StoredValue& operator=(StoredValue&& other) noexcept;
  StoredValue(const StoredValue&) = delete;
  StoredValue& operator=(const StoredValue&) = delete;
  ~StoredValue() = default;

  // Gives the arena text back; the value is null afterwards.
  void release(EntryArena& arena) noexcept;

  // The value; an arena text is copied out.
  Value value() const { return text_ ? Value(std::string(text_, textSize_)) : value_; }
  // The value when it is held as one (every record is), else null.
  const Value* held() const { return text_ ? nullptr : &value_; }

 private:
  static bool keptInArena(const Value& value);

  Value value_;
  const char* text_ = nullptr;  // the arena text, when there is one
  std::uint32_t textSize_ = 0;
};

}  // namespace velmora::store

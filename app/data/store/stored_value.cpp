/*
 * Decides whether a value's text moves into the arena, and keeps that text owned by one object at
 * a time. The text is given back only through an explicit release, since neither the destructor
 * nor an assignment has the arena at hand.
 */
#include "app/data/store/stored_value.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace velmora::store {

bool StoredValue::keptInArena(const Value& value) {
  const std::string* text = value.getIf<std::string>();
  // A text within the string's inline buffer has no heap buffer to give back.
  return text && text->size() > std::string().capacity() && text->size() <= EntryArena::kMaxBlock;
}

StoredValue::StoredValue(Value&& value, EntryArena& arena) {
  if (!keptInArena(value)) {
    value_ = std::move(value);
    return;
  }
  const std::string& text = value.get<std::string>();
  char* copy = static_cast<char*>(arena.allocate(text.size()));
  std::memcpy(copy, text.data(), text.size());
  text_ = copy;
  textSize_ = static_cast<std::uint32_t>(text.size());
  // The text reference above points into this value, so it may be cleared only after the copy.
  value = Value();  // the caller's buffer is free for the next put now
}

// The source loses its pointer, so the same arena text cannot be given back twice.
StoredValue::StoredValue(StoredValue&& other) noexcept
    : value_(std::move(other.value_)),
      text_(std::exchange(other.text_, nullptr)),
      textSize_(std::exchange(other.textSize_, 0)) {}

StoredValue& StoredValue::operator=(StoredValue&& other) noexcept {
  assert(!text_ && "an arena text must be released before it is replaced");
  value_ = std::move(other.value_);
  text_ = std::exchange(other.text_, nullptr);
  textSize_ = std::exchange(other.textSize_, 0);
  return *this;
}

// Without an arena text this only resets the value, so repeating the call does no harm.
void StoredValue::release(EntryArena& arena) noexcept {
  if (text_) arena.release(const_cast<char*>(text_), textSize_);
  text_ = nullptr;
  textSize_ = 0;
  value_ = Value();
}

}  // namespace velmora::store

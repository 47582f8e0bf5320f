#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace velmora::store {

// The largest text key: its byte count is stored in one byte.
inline constexpr std::size_t kMaxTextKeyBytes = 255;
// Integer keys are stored as u32.
inline constexpr std::int64_t kMaxIntegerKey = 4'294'967'295;

class Key;

// A key that borrows its text: what lookups take, so a get needs no copy.
class KeyView {
 public:
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  KeyView(T integer) : integer_(static_cast<std::int64_t>(integer)), isInteger_(true) {}
  KeyView(std::string_view text) : text_(text) {}
  KeyView(const char* text) : text_(text) {}
  KeyView(const std::string& text) : text_(text) {}
  KeyView(const Key& key);

  bool isInteger() const { return isInteger_; }
  std::int64_t integer() const { return integer_; }
  std::string_view text() const { return text_; }

  // Integer keys first in numeric order, then texts in UTF-16 code-unit order.
  friend std::strong_ordering operator<=>(KeyView a, KeyView b);
  // Equal UTF-8 bytes are equal UTF-16 code units: no decoding needed for a lookup.
  friend bool operator==(KeyView a, KeyView b) {
    return a.isInteger_ == b.isInteger_ && (a.isInteger_ ? a.integer_ == b.integer_ : a.text_ == b.text_);
  }

 private:
  std::int64_t integer_ = 0;
  std::string_view text_;
  bool isInteger_ = false;
};

// An owned key: an integer or a UTF-8 text.
class Key {
 public:
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Key(T integer) : value_(static_cast<std::int64_t>(integer)) {}
  Key(std::string text) : value_(std::move(text)) {}
  Key(std::string_view text) : value_(std::string(text)) {}
  Key(const char* text) : value_(std::string(text)) {}
  explicit Key(KeyView view);

  bool isInteger() const { return std::holds_alternative<std::int64_t>(value_); }
  std::int64_t integer() const { return std::get<std::int64_t>(value_); }
  const std::string& text() const { return std::get<std::string>(value_); }

  friend std::strong_ordering operator<=>(const Key& a, const Key& b) {
    return KeyView(a) <=> KeyView(b);
  }
  friend bool operator==(const Key& a, const Key& b) { return KeyView(a) == KeyView(b); }

 private:
  std::variant<std::int64_t, std::string> value_;
};

// The comparator of the key index, as a function: negative, 0 or positive.
int keyComparator(KeyView a, KeyView b);

// Refuses, with a CaskError, a key that the format cannot hold: a text key above 255 UTF-8
// bytes or not valid UTF-8, an integer key outside 0..4,294,967,295. Written anyway, such a
// key would make a frame that reads back wrong or not at all, and the box would not open.
void checkKey(KeyView key);

// Diagnostics: the integer in decimal, or the text.
std::string toString(KeyView key);

}  // namespace velmora::store

/*
 * Converts keys between borrowed and owned form, orders them, and refuses keys a frame cannot
 * hold. Both comparison functions share one order, so a sort and a search agree.
 */
#include "app/data/store/key.h"

#include "app/data/store/cask_error.h"
#include "app/data/store/utf8.h"

namespace velmora::store {

// The view points into the key's own text, so it must not outlive the key.
KeyView::KeyView(const Key& key)
    : KeyView(key.isInteger() ? KeyView(key.integer()) : KeyView(std::string_view(key.text()))) {}

Key::Key(KeyView view) {
  if (view.isInteger()) {
    value_ = view.integer();
  } else {
    value_ = std::string(view.text());
  }
}

std::strong_ordering operator<=>(KeyView a, KeyView b) {
  if (a.isInteger_ != b.isInteger_) return a.isInteger_ ? std::strong_ordering::less : std::strong_ordering::greater;
  if (a.isInteger_) return a.integer_ <=> b.integer_;
  // This differs from byte order: U+1F600 starts with the unit D83D and sorts before U+FF5E,
  // though its UTF-8 bytes are greater.
  return compareUtf16(a.text_, b.text_) <=> 0;
}

int keyComparator(KeyView a, KeyView b) {
  const auto order = a <=> b;
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void checkKey(KeyView key) {
  if (key.isInteger()) {
    if (key.integer() < 0 || key.integer() > kMaxIntegerKey) {
      throw CaskError("Integer key " + std::to_string(key.integer()) +
                      " is out of range: integer keys are 0 to 4294967295.");
    }
    return;
  }
  // Bytes count, not characters: 128 two-byte letters make 256 and are refused.
  if (key.text().size() > kMaxTextKeyBytes) {
    throw CaskError("Text key of " + std::to_string(key.text().size()) +
                    " bytes is too long: text keys hold at most 255 UTF-8 bytes.");
  }
  if (!isValidUtf8(key.text())) throw CaskError("Key is not valid UTF-8.");
}

std::string toString(KeyView key) {
  return key.isInteger() ? std::to_string(key.integer()) : std::string(key.text());
}

}  // namespace velmora::store

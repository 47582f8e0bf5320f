#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One key combination. `keyId` is the physical key (key_ids.h); `charCode` is the logical key
// that matches by character (the lower-case code of a letter or digit, or the logical key id of
// a captured key), 0 to match by physical key only.
struct ShortcutBinding {
  std::int64_t keyId = 0;
  std::int64_t charCode = 0;
  std::string label;
  bool meta = false;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;

  // Field by field, labels included; `bindingEquals` is the comparison that matching uses.
  friend bool operator==(const ShortcutBinding&, const ShortcutBinding&) = default;
};

// Under Alt the layout's character is not trusted, so the physical key counts.
std::int64_t effectiveKey(const ShortcutBinding& binding);

// Same effective key and the same four modifiers; labels are not compared.
bool bindingEquals(const ShortcutBinding& a, const ShortcutBinding& b);

// The code of a one-character label that is a letter or digit (lower case), else 0.
std::int64_t charCodeOfLabel(std::optional<std::string_view> label);

// The stored text of a user's binding: "ctrl+shift|458781|Z|122".
std::string encodeBinding(const ShortcutBinding& binding);
// None for a text that cannot be read; callers fall back to the default binding.
std::optional<ShortcutBinding> decodeBinding(std::string_view text);

// The display pieces: "Ctrl", "Win", "Alt", "Shift" for the held modifiers in this order, then
// the key label.
std::vector<std::string> bindingParts(const ShortcutBinding& binding);
// The pieces joined by "+": "Ctrl+Shift+Z".
std::string formatShortcut(const ShortcutBinding& binding);

}  // namespace velmora

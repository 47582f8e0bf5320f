#pragma once

#include <cstdint>
#include <string>

namespace velmora {

enum class KeyEventKind { down, repeat, up };

// The modifier state at the moment of an event; each flag covers the left and the right key.
struct ShortcutModifiers {
  bool meta = false;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;

  bool none() const { return !meta && !ctrl && !alt && !shift; }
  friend bool operator==(const ShortcutModifiers&, const ShortcutModifiers&) = default;
};

// A key event as the matcher sees it, made from a QKeyEvent by shortcutKeyEventOf.
// `logicalKey` is what the key means in the current layout: for a character key the code of the
// lower-case character (A on a US layout gives 97), for any other key its Qt key code (F5 is
// 0x01000034). `logicalLabel` is the character in upper case, or the key's name ("F5").
struct ShortcutKeyEvent {
  KeyEventKind kind = KeyEventKind::down;
  std::int64_t physicalKey = 0;
  std::int64_t logicalKey = 0;
  std::string logicalLabel;
  ShortcutModifiers modifiers;

  friend bool operator==(const ShortcutKeyEvent&, const ShortcutKeyEvent&) = default;
};

}  // namespace velmora

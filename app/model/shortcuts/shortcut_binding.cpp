/*
 * Compares shortcut bindings, stores them as text and formats them for display. The stored form
 * has fields separated by '|': modifiers joined by '+', the physical key, the label and the
 * character code. encodeBinding does not escape the label, so decodeBinding has to recognise a
 * label that is itself the separator.
 */
#include "app/model/shortcuts/shortcut_binding.h"

#include <charconv>

namespace velmora {
namespace {

// Empty pieces are kept, so an empty text gives one empty piece and decodeBinding can count fields
// reliably.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// A whole decimal integer with an optional sign, nothing else.
std::optional<std::int64_t> parseInteger(std::string_view text) {
  // from_chars accepts a minus but no plus, so a plus is removed first. "+-5" keeps its plus and
  // is refused.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Overflow sets error, and trailing characters as in "12a" leave stop before end.
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::int64_t effectiveKey(const ShortcutBinding& binding) {
  return binding.alt || binding.charCode == 0 ? binding.keyId : binding.charCode;
}

bool bindingEquals(const ShortcutBinding& a, const ShortcutBinding& b) {
  return effectiveKey(a) == effectiveKey(b) && a.meta == b.meta && a.ctrl == b.ctrl &&
         a.alt == b.alt && a.shift == b.shift;
}

std::int64_t charCodeOfLabel(std::optional<std::string_view> label) {
  if (!label || label->size() != 1) return 0;
  const char c = (*label)[0];
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
  return 0;
}

std::string encodeBinding(const ShortcutBinding& binding) {
  std::string modifiers;
  const auto add = [&](bool held, const char* word) {
    if (!held) return;
    if (!modifiers.empty()) modifiers += '+';
    modifiers += word;
  };
  add(binding.meta, "meta");
  add(binding.ctrl, "ctrl");
  add(binding.alt, "alt");
  add(binding.shift, "shift");
  return modifiers + '|' + std::to_string(binding.keyId) + '|' + binding.label + '|' +
         std::to_string(binding.charCode);
}

std::optional<ShortcutBinding> decodeBinding(std::string_view text) {
  std::vector<std::string_view> fields = splitAt(text, '|');
  // The label "|" itself (Shift+\ on a US layout) splits into two empty fields; read it back
  // rather than lose the binding.
  if (fields.size() == 5 && fields[2].empty() && fields[3].empty()) {
    // For example "shift|458801|||124" splits into "shift", "458801", two empty fields and "124".
    fields = {fields[0], fields[1], "|", fields[4]};
  }
  if (fields.size() < 3 || fields.size() > 4) return std::nullopt;
  const std::optional<std::int64_t> keyId = parseInteger(fields[1]);
  if (!keyId) return std::nullopt;

  ShortcutBinding binding;
  binding.keyId = *keyId;
  // Unknown words are ignored, and a binding without modifiers yields one empty word that matches
  // none.
  for (std::string_view word : splitAt(fields[0], '+')) {
    if (word == "meta") binding.meta = true;
    if (word == "ctrl") binding.ctrl = true;
    if (word == "alt") binding.alt = true;
    if (word == "shift") binding.shift = true;
  }
  binding.label = std::string(fields[2]);
  // A text of three fields has no character code, so it is derived from the label: "Z" gives 122.
  // An unreadable fourth field becomes 0, which leaves matching by physical key instead of losing
  // the binding.
  binding.charCode = fields.size() == 4 ? parseInteger(fields[3]).value_or(0)
                                        : charCodeOfLabel(binding.label);
  return binding;
}

std::vector<std::string> bindingParts(const ShortcutBinding& binding) {
  std::vector<std::string> parts;
  // The display order starts with Ctrl, while the stored text starts with meta.
  if (binding.ctrl) parts.emplace_back("Ctrl");
  if (binding.meta) parts.emplace_back("Win");
  if (binding.alt) parts.emplace_back("Alt");
  if (binding.shift) parts.emplace_back("Shift");
  parts.push_back(binding.label);
  return parts;
}

std::string formatShortcut(const ShortcutBinding& binding) {
  std::string text;
  for (const std::string& part : bindingParts(binding)) {
    if (!text.empty()) text += '+';
    text += part;
  }
  return text;
}

}  // namespace velmora

#include "app/model/shortcuts/shortcut_matcher.h"

#include <Qt>
#include <algorithm>
#include <array>

#include "app/model/shortcuts/key_ids.h"

namespace velmora {
namespace {

// Qt reports one generic key for the left and the right Control, Shift and Alt; the Win keys
// come as Meta or Super, and right Alt may come as AltGr or Mode_switch. Qt has no Fn key.
constexpr std::array<std::int64_t, 11> kModifierKeys{
    Qt::Key_Control, Qt::Key_Shift,   Qt::Key_Alt,     Qt::Key_AltGr,
    Qt::Key_Meta,    Qt::Key_Super_L, Qt::Key_Super_R, Qt::Key_Hyper_L,
    Qt::Key_Hyper_R, Qt::Key_Mode_switch, Qt::Key_CapsLock};

// Exactly one code point of UTF-8.
bool isOneCharacter(const std::string& text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return text.size() == length;
}

std::string toUpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

bool isModifierKey(std::int64_t logicalKey) {
  return std::find(kModifierKeys.begin(), kModifierKeys.end(), logicalKey) != kModifierKeys.end();
}

bool bindingMatchesEvent(const ShortcutBinding& binding, const ShortcutKeyEvent& event) {
  const bool keyMatches = !binding.alt && binding.charCode != 0
                              ? event.logicalKey == binding.charCode
                              : event.physicalKey == binding.keyId;
  const ShortcutModifiers held = event.modifiers;
  return keyMatches && held.meta == binding.meta && held.ctrl == binding.ctrl &&
         held.alt == binding.alt && held.shift == binding.shift;
}

std::optional<std::string> matchShortcut(const ShortcutBindings& bindings, ShortcutScope scope,
                                         const ShortcutKeyEvent& event, bool textFieldFocused) {
  if (event.kind != KeyEventKind::down) return std::nullopt;
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    if (definition.scope != scope) continue;
    const ShortcutBinding& binding = bindings.of(definition);
    if (textFieldFocused && !binding.meta && !binding.ctrl && !binding.alt) continue;
    if (bindingMatchesEvent(binding, event)) return definition.id;
  }
  return std::nullopt;
}

std::optional<ShortcutBinding> bindingFromEvent(const ShortcutKeyEvent& event) {
  if (isModifierKey(event.logicalKey)) return std::nullopt;
  const bool alt = event.modifiers.alt;
  std::optional<std::string> characterLabel;
  if (isOneCharacter(event.logicalLabel)) characterLabel = toUpperAscii(event.logicalLabel);
  std::optional<std::string> keyLabel;
  if (auto label = keyLabelFor(event.physicalKey)) keyLabel = std::string(*label);

  ShortcutBinding binding;
  // Under Alt the layout's character is not trusted, so the key's position name comes first.
  binding.label = alt ? keyLabel.value_or(characterLabel.value_or("?"))
                      : characterLabel.value_or(keyLabel.value_or("?"));
  binding.keyId = event.physicalKey;
  binding.charCode = alt ? 0 : event.logicalKey;
  binding.meta = event.modifiers.meta;
  binding.ctrl = event.modifiers.ctrl;
  binding.alt = alt;
  binding.shift = event.modifiers.shift;
  return binding;
}

}  // namespace velmora

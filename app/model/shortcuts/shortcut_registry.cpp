/*
 * Turns a fixed table of actions into the registry and gives each action a binding by position.
 * The first use of shortcutRegistry builds the definitions from the table, and an index made from
 * them maps an id to its position. That one position selects both the definition in the registry
 * and the binding in ShortcutBindings, so the two vectors must keep the same order and length.
 */
#include "app/model/shortcuts/shortcut_registry.h"

#include <cassert>
#include <optional>
#include <unordered_map>

#include "app/model/shortcuts/key_ids.h"

namespace velmora {
namespace {

// Single bits, so that a row can combine them: kCtrl | kShift is 5, of which 5 & kShift gives 4
// (true) and 5 & kAlt gives 0 (false).
enum Modifiers { kCtrl = 1, kAlt = 2, kShift = 4 };

struct Row {
  const char* id;
  ShortcutScope scope;
  const char* label;
  int modifiers;
  char key;
};

// Ids must be unique: indexById keeps the first position of a repeated id, so a later row would
// share the earlier row's binding. The same keys may appear in two scopes that are not global, as
// Shift+A does in home and brainstorm.
constexpr Row kRows[] = {
    {"global.sidebarToggle", ShortcutScope::global, "Toggle sidebar", kCtrl, 'B'},
    {"global.search", ShortcutScope::global, "Search", kCtrl, 'K'},
    {"home.addEvent", ShortcutScope::home, "Create event on the day under the cursor", kShift, 'A'},
    {"home.selectAll", ShortcutScope::home, "Select all events of the week", kCtrl, 'A'},
    {"home.copy", ShortcutScope::home, "Copy", kCtrl, 'C'},
    {"home.paste", ShortcutScope::home, "Paste on the day under the cursor", kCtrl, 'V'},
    {"home.duplicate", ShortcutScope::home, "Duplicate", kCtrl, 'D'},
    {"home.undo", ShortcutScope::home, "Undo", kCtrl, 'Z'},
    {"home.redo", ShortcutScope::home, "Redo", kCtrl | kShift, 'Z'},
    {"brainstorm.addNode", ShortcutScope::brainstorm, "New node", kShift, 'A'},
    {"brainstorm.fitText", ShortcutScope::brainstorm, "Fit size to text (selection)", kCtrl, 'F'},
    {"brainstorm.selectAll", ShortcutScope::brainstorm, "Select all nodes", kCtrl, 'A'},
    {"brainstorm.copy", ShortcutScope::brainstorm, "Copy", kCtrl, 'C'},
    {"brainstorm.paste", ShortcutScope::brainstorm, "Paste at cursor position", kCtrl, 'V'},
    {"brainstorm.duplicate", ShortcutScope::brainstorm, "Duplicate", kCtrl, 'D'},
    {"brainstorm.undo", ShortcutScope::brainstorm, "Undo", kCtrl, 'Z'},
    {"brainstorm.redo", ShortcutScope::brainstorm, "Redo", kCtrl | kShift, 'Z'},
    {"brainstorm.zoomOut", ShortcutScope::brainstorm, "Zoom out", kAlt, 'Q'},
    {"brainstorm.zoomIn", ShortcutScope::brainstorm, "Zoom in", kAlt, 'W'},
    {"brainstorm.zoomReset", ShortcutScope::brainstorm, "Zoom to 100 %", kAlt, 'A'},
    {"brainstorm.fit", ShortcutScope::brainstorm, "Fit to view", kAlt, 'E'},
    {"brainstorm.resetView", ShortcutScope::brainstorm, "Reset view", kAlt, 'R'},
    {"brainstorm.spread", ShortcutScope::brainstorm, "Resolve overlaps", kAlt, 'S'},
    {"brainstorm.tidy", ShortcutScope::brainstorm, "Tidy up selection (align & spacing)", kAlt, 'T'},
    {"brainstorm.optimizeConnections", ShortcutScope::brainstorm, "Optimize connections", kAlt, 'C'},
    {"brainstorm.aiSummarize", ShortcutScope::brainstorm, "AI: Summarize", kAlt, 'D'},
    {"brainstorm.aiSettings", ShortcutScope::brainstorm, "AI settings", kAlt, 'G'},
    {"tasks.copy", ShortcutScope::tasks, "Copy card", kCtrl, 'C'},
    {"tasks.paste", ShortcutScope::tasks, "Paste card", kCtrl, 'V'},
    {"tasks.duplicate", ShortcutScope::tasks, "Duplicate card", kCtrl, 'D'},
    {"tasks.undo", ShortcutScope::tasks, "Undo", kCtrl, 'Z'},
    {"tasks.redo", ShortcutScope::tasks, "Redo", kCtrl | kShift, 'Z'},
};

// The map's keys are views into the id strings of the registry, not copies. They stay valid only
// because the registry is never changed or destroyed.
const std::unordered_map<std::string_view, std::size_t>& indexById() {
  static const auto* index = [] {
    auto* map = new std::unordered_map<std::string_view, std::size_t>();
    const auto& registry = shortcutRegistry();
    for (std::size_t i = 0; i < registry.size(); ++i) map->emplace(registry[i].id, i);
    return map;
  }();
  return *index;
}

std::optional<std::size_t> indexOf(std::string_view id) {
  const auto& index = indexById();
  const auto found = index.find(id);
  if (found == index.end()) return std::nullopt;
  return found->second;
}

}  // namespace

ShortcutBinding makeDefaultBinding(std::int64_t keyId, bool alt, bool ctrl, bool shift) {
  ShortcutBinding binding;
  binding.keyId = keyId;
  // Set before the char code, which is derived from this label.
  binding.label = std::string(keyLabelFor(keyId).value_or("?"));
  // Filled in for Alt bindings too, although bindingMatchesEvent then ignores it and compares
  // keyId.
  binding.charCode = charCodeOfLabel(binding.label);
  binding.ctrl = ctrl;
  binding.alt = alt;
  binding.shift = shift;
  return binding;
}

const std::vector<ShortcutDefinition>& shortcutRegistry() {
  // Never destroyed: views and matchers may read it while the process ends.
  static const auto* registry = [] {
    auto* definitions = new std::vector<ShortcutDefinition>();
    for (const Row& row : kRows) {
      // The flags go in as Alt, Ctrl, Shift, which is not the order of the enum; since all three
      // are bools, a swap would still compile.
      definitions->push_back({row.id, row.scope, row.label,
                              makeDefaultBinding(keyIdOfCharacter(row.key), row.modifiers & kAlt,
                                                 row.modifiers & kCtrl, row.modifiers & kShift)});
    }
    return definitions;
  }();
  return *registry;
}

const ShortcutDefinition* shortcutById(std::string_view id) {
  const auto index = indexOf(id);
  return index ? &shortcutRegistry()[*index] : nullptr;
}

ShortcutBindings::ShortcutBindings() {
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    bindings_.push_back(definition.defaultBinding);
  }
}

// The caller must supply one binding per action in registry order. The assert checks the number
// alone, and only in builds without NDEBUG; a wrong order would give actions each other's keys.
ShortcutBindings::ShortcutBindings(std::vector<ShortcutBinding> inRegistryOrder)
    : bindings_(std::move(inRegistryOrder)) {
  assert(bindings_.size() == shortcutRegistry().size());
}

// The pointer leads into this object's own vector, so it must not be kept beyond the object's life
// or an assignment to it.
const ShortcutBinding* ShortcutBindings::find(std::string_view id) const {
  const auto index = indexOf(id);
  return index ? &bindings_[*index] : nullptr;
}

// For a definition whose id is outside the registry the result refers to that definition's own
// default, so the definition must outlive the reference.
const ShortcutBinding& ShortcutBindings::of(const ShortcutDefinition& definition) const {
  const ShortcutBinding* binding = find(definition.id);
  return binding != nullptr ? *binding : definition.defaultBinding;
}

}  // namespace velmora

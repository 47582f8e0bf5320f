#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/shortcuts/shortcut_binding.h"
#include "app/model/shortcuts/shortcut_scope.h"

namespace velmora {

// One action: id "scope.name", its scope, the English description and its default keys.
struct ShortcutDefinition {
  std::string id;
  ShortcutScope scope = ShortcutScope::global;
  std::string label;
  ShortcutBinding defaultBinding;
};

// The 32 actions. The order matters: matching takes the first hit, and the editor lists rows
// and conflicts in it. Built on first use, never changed.
const std::vector<ShortcutDefinition>& shortcutRegistry();

// The definition with this id, or null.
const ShortcutDefinition* shortcutById(std::string_view id);

// A default of the table: the key's label (or "?"), the char code of that label, no Win key.
ShortcutBinding makeDefaultBinding(std::int64_t keyId, bool alt, bool ctrl, bool shift);

// The binding in force for every action, in registry order.
class ShortcutBindings {
 public:
  ShortcutBindings();  // the defaults
  explicit ShortcutBindings(std::vector<ShortcutBinding> inRegistryOrder);

  // The binding of a registry id, or null for an id outside the registry.
  const ShortcutBinding* find(std::string_view id) const;
  const ShortcutBinding& of(const ShortcutDefinition& definition) const;
  std::size_t size() const { return bindings_.size(); }

  friend bool operator==(const ShortcutBindings&, const ShortcutBindings&) = default;

 private:
  std::vector<ShortcutBinding> bindings_;
};

// The effective bindings under the stored overrides (action id to `encodeBinding` text): an
// override that decodes replaces the default; an unreadable one is ignored, as are ids outside
// the registry. Any map with find(std::string) whose values are texts will do.
template <class OverrideMap>
ShortcutBindings effectiveBindings(const OverrideMap& overrides) {
  std::vector<ShortcutBinding> bindings;
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    const auto stored = overrides.find(definition.id);
    std::optional<ShortcutBinding> decoded;
    if (stored != overrides.end()) decoded = decodeBinding(stored->second);
    bindings.push_back(decoded ? std::move(*decoded) : definition.defaultBinding);
  }
  return ShortcutBindings(std::move(bindings));
}

}  // namespace velmora

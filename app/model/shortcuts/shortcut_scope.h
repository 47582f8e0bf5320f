#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmora {

// The screen area an action belongs to; `global` bindings are in force on every screen.
enum class ShortcutScope { global, home, tasks, brainstorm };

inline constexpr std::array<ShortcutScope, 4> kShortcutScopes{
    ShortcutScope::global, ShortcutScope::home, ShortcutScope::tasks, ShortcutScope::brainstorm};

// "global", "home", "tasks", "brainstorm": the prefix of the scope's action ids.
std::string_view scopeName(ShortcutScope scope);
// The tab text of the editor: "Global", "Home", "Boards", "Brainstorm".
std::string_view scopeLabel(ShortcutScope scope);

}  // namespace velmora

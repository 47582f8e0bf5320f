/*
 * Looks up the shown route in a fixed table and hands the matching usage name to trackUsage, which
 * never throws.
 */
#include "app/model/usage/screen_usage.h"

#include <array>
#include <string_view>
#include <utility>

#include "app/model/usage/usage_counter.h"

namespace velmora {

void countScreenView(StateContainer& container, const std::optional<std::string>& routeName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kScreens{{
      {"/home", "screen.week"},
      {"/tasks", "screen.boards"},
      {"/brainstorm", "screen.brainstorm"},
      {"/settings", "screen.settings"},
  }};
  if (!routeName) return;
  for (const auto& [route, usageName] : kScreens) {
    // The whole name must match: "/tasks/1" would count nothing.
    if (*routeName == route) {
      trackUsage(container, usageName);
      return;
    }
  }
}

}  // namespace velmora

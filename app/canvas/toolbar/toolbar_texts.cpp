#include "app/canvas/toolbar/toolbar_texts.h"

#include <charconv>
#include <cmath>

#include "app/model/shortcuts/shortcut_binding.h"
#include "app/model/shortcuts/shortcut_registry.h"

namespace velmora {

std::string toolbarTooltip(const std::string& label, const std::optional<std::string>& shortcutId,
                           const ShortcutBindings& bindings) {
  if (!shortcutId) return label;
  const ShortcutBinding* binding = bindings.find(*shortcutId);
  if (!binding) return label;
  return label + " (" + formatShortcut(*binding) + ")";
}

std::string zoomPercentText(double zoom) {
  // std::lround rounds halves away from zero, as a percentage reader expects.
  return std::to_string(std::lround(zoom * 100)) + "%";
}

std::string penWidthText(double width) {
  // The process locale may write a decimal comma; the toolbar's texts are English.
  char text[32];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, width, std::chars_format::fixed, width < 10 ? 1 : 0);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace velmora

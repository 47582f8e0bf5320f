#pragma once

#include <optional>
#include <string>

namespace velmora {

class ShortcutBindings;

// A toolbar button's tooltip: the label, and when the action has a binding, " (" and the
// binding as the shortcut settings print it ")".
std::string toolbarTooltip(const std::string& label, const std::optional<std::string>& shortcutId,
                           const ShortcutBindings& bindings);

// The zoom as a whole percentage with the sign right after it: 1.2345 reads "123%".
std::string zoomPercentText(double zoom);

// The pen width beside its slider: one decimal below 10 ("3.0", "9.5"), none from 10 on ("16").
std::string penWidthText(double width);

}  // namespace velmora

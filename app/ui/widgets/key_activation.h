#pragma once

#include <QWidget>

#include <functional>

namespace velmora {

// The keys that act on a focused control: Space for boxes and toggles, Enter for links, both
// for buttons, rows and tiles.
enum class ActivationKeys { space, enter, spaceAndEnter };

// Puts a control that acts on a click into the Tab chain (a click focuses it too) and lets the
// keys act on it as the click does. Key repeats do not act again.
void activateByKeys(QWidget* control, std::function<void()> act, ActivationKeys keys = ActivationKeys::spaceAndEnter);

}  // namespace velmora

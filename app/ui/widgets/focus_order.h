#pragma once

#include <Qt>

#include <vector>

class QWidget;

namespace velmora {

// Tab follows the screen, not the order in which widgets happened to be made: within a widget
// its layout's order (top to bottom, left to right as laid out), then the children outside the
// layout by their tab rank, then the rest in the order they were added. Pages rebuild their rows
// as the data changes, and the toolkit's own chain would send Tab to wherever a new row was
// appended.

// Set on a child outside its parent's layout (layers stacked over one area): lower ranks come first.
inline constexpr char kTabRank[] = "velmoraTabRank";

// The visible, enabled widgets under `scope` that Tab stops on, in screen order.
std::vector<QWidget*> tabStopsInScreenOrder(QWidget* scope);

// Moves the focus to the next (or previous) tab stop of `scope` after the focused widget,
// wrapping at the ends; scrolls it into view. False when `scope` has no stop.
bool moveFocusInScreenOrder(QWidget* scope, bool forward);

// The arrow keys of `orientation` move the focus between the tab stops of `container` (the
// rail's buttons, the rows of a list, the tiles of a grid), in screen order, without wrapping.
// Text fields and areas under it keep their arrows. The group follows its rows as they change.
void setArrowKeyGroup(QWidget* container, Qt::Orientation orientation);

}  // namespace velmora

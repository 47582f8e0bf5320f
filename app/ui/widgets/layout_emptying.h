#pragma once

class QLayout;
class QWidget;

namespace velmora {

// What becomes of the widgets of a layout that is emptied to be filled anew.
enum class LeavingWidgets {
  deleted,
  // Hidden at once and deleted when the event loop next runs: for a rebuild that one of the
  // leaving widgets may have started (a click of its button is still running).
  deletedLater,
  // Left to their owner, which places them again or deletes them itself.
  kept,
};

// Takes every item out of the layout, nested layouts too, and deletes the items.
void emptyLayout(QLayout& layout, LeavingWidgets widgets);

}  // namespace velmora

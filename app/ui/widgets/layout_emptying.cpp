/*
 * Empties a layout from the front, going into nested layouts before their items are deleted.
 */
#include "app/ui/widgets/layout_emptying.h"

#include <QLayout>
#include <QWidget>

namespace velmora {

void emptyLayout(QLayout& layout, LeavingWidgets widgets) {
  while (QLayoutItem* item = layout.takeAt(0)) {
    if (QLayout* nested = item->layout()) emptyLayout(*nested, widgets);
    if (QWidget* widget = item->widget()) {
      switch (widgets) {
        case LeavingWidgets::deleted:
          delete widget;
          break;
        case LeavingWidgets::deletedLater:
          widget->hide();
          widget->deleteLater();
          break;
        case LeavingWidgets::kept:
          break;
      }
    }
    // A nested layout is its own item, so this deletes it too.
    delete item;
  }
}

}  // namespace velmora

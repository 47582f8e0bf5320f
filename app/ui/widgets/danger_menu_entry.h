#pragma once

#include <QColor>
#include <QString>

#include "app/ui/icons.h"

class QAction;
class QMenu;

namespace velmora {

struct ThemePalette;

// Where a red entry sits in its menu, so it lines up with the menu's other items.
struct DangerEntryPlacement {
  int iconLeft = 12;
  int textLeft = 40;
  int height = 32;
  qreal hoverRadius = 0;
  QColor hover;  // the fill of a hovered item
};

inline const QColor kDangerEntryColor(0xEF, 0x44, 0x44);

// The placement in a menu of the application's own menu style.
DangerEntryPlacement appMenuDangerPlacement(const ThemePalette& palette);

// Adds a destructive entry whose icon and text are red. A menu's style sheet gives every item's
// text one colour, so the entry is a row that draws itself; a click on it triggers the returned
// action and closes the menu as any entry does.
QAction* addDangerMenuEntry(QMenu& menu, const icons::Icon& icon, const QString& text,
                            const DangerEntryPlacement& placement);

}  // namespace velmora

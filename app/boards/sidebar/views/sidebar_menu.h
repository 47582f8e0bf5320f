#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "app/ui/icons.h"

class QMenu;
class QWidget;

namespace velmora {

// One entry of the boards sidebar's menus; none stands for a divider.
struct SidebarMenuItem {
  icons::Icon icon;
  QString caption;
  QString value;
  bool destructive = false;
};

using SidebarMenuItems = std::vector<std::optional<SidebarMenuItem>>;

// The look of one entry, 36 px high: the icon at 14 px, 10 px, the caption at 13 px; in the
// secondary and text colours, or both red when destructive.
QWidget* sidebarMenuEntry(const SidebarMenuItem& item, QWidget* parent = nullptr);

// Opens the menu with its top-left corner at the global point and returns it (it deletes itself
// when closed). A choice runs `chosen` with the entry's value, only while `opener` is still
// shown; a menu closed without a choice does nothing.
QMenu* showSidebarMenu(QWidget* opener, const SidebarMenuItems& items, QPoint at,
                       std::function<void(const QString& value)> chosen);

}  // namespace velmora

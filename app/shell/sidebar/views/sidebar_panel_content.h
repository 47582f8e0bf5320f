#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/shell/sidebar/views/sidebar_actions.h"

class QLabel;
class QStackedWidget;

namespace velmora {

class AppRouter;
class BoardsSidebarList;
class BrainstormLibrary;
class CalendarRangeList;
class SidebarAreaTabs;
class SidebarIconButton;
class SidebarSearchField;
class SidebarSettingsEntry;

// The open panel: the area tabs, the area's title with its New button, the search field, the
// area's list filtered by the search text, and the Settings entry. Built once with the frame,
// so the search text and the library's state live as long as the frame does.
class SidebarPanelContent : public QWidget {
  Q_OBJECT

 public:
  SidebarPanelContent(StateContainer& container, AppRouter& router, SidebarActions actions, QWidget* parent = nullptr);

  SidebarAreaTabs* tabs() const { return tabs_; }
  SidebarSearchField* searchField() const { return search_; }
  // The New button of the title row; hidden on the calendar area and for viewers.
  SidebarIconButton* newButton() const;
  SidebarSettingsEntry* settingsEntry() const { return settings_; }
  BrainstormLibrary* library() const { return library_; }
  BoardsSidebarList* boardsList() const { return boards_; }
  CalendarRangeList* calendarList() const { return calendar_; }
  // The list of an area.
  QWidget* areaListFor(SidebarArea area) const;
  QString query() const;

  // Runs apply, goes to route unless it is shown already, and closes the panel after the next
  // frame if this view still exists then.
  void selectSidebarItem(const std::function<void()>& apply, const std::string& route);
  // The menu behind the New button of the area, opened under the anchor.
  void openPanelNewMenu(SidebarArea area, QWidget* anchor);

 private:
  void showArea();
  void filter();

  StateContainer& container_;
  AppRouter& router_;
  SidebarActions actions_;
  SidebarAreaTabs* tabs_;
  QLabel* title_;
  SidebarIconButton* newBrainstormButton_;
  SidebarIconButton* newBoardButton_;
  SidebarSearchField* search_;
  QStackedWidget* lists_;
  BrainstormLibrary* library_;
  BoardsSidebarList* boards_;
  CalendarRangeList* calendar_;
  SidebarSettingsEntry* settings_;
  Subscription areaSubscription_;
  Subscription editSubscription_;
  Subscription paletteSubscription_;
};

}  // namespace velmora

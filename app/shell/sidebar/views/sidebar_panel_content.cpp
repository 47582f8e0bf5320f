/*
 * Assembles the open panel and ties it to the shared state. Changes of area, edit right or palette
 * go through showArea(), which refreshes the title, the New buttons and the current list, and ends
 * in filter() to hand that list the search text. Picking an entry in a list goes through
 * selectSidebarItem(), which stores the choice, changes the route if needed and then closes the
 * panel. The constructor must build all the widgets before its closing showArea() call, since that
 * touches nearly all of them.
 */
#include "app/shell/sidebar/views/sidebar_panel_content.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/boards/sidebar/views/board_sidebar_menus.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/library/tree/views/brainstorm_library.h"
#include "app/library/tree/views/library_menus.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/sidebar/sidebar_areas.h"
#include "app/shell/sidebar/views/boards_sidebar_list.h"
#include "app/shell/sidebar/views/sidebar_area_tabs.h"
#include "app/shell/sidebar/views/sidebar_icon_button.h"
#include "app/shell/sidebar/views/sidebar_search_field.h"
#include "app/shell/sidebar/views/sidebar_settings_entry.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/model/weekplan/calendar/pending_calendar_zoom.h"
#include "app/weekplan/calendar/views/calendar_range_list.h"

namespace velmora {
namespace {

constexpr int kPanelNewButtonSize = 28;

// The 1 px rule above the Settings entry.
class SidebarPanelDivider : public QWidget {
 public:
  SidebarPanelDivider() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), paletteOf(this).preset.border); }
};

}  // namespace

SidebarPanelContent::SidebarPanelContent(StateContainer& container, AppRouter& router, SidebarActions actions,
                                         QWidget* parent)
    : QWidget(parent), container_(container), router_(router), actions_(std::move(actions)) {
  setObjectName("sidebarPanel");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  tabs_ = new SidebarAreaTabs(container_);
  column->addWidget(tabs_);

  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(12, 4, 8, 6);
  titleRow->setSpacing(0);
  title_ = new QLabel;
  title_->setFont(themeFont(FontFace::heading, 700, 13));
  titleRow->addWidget(title_, 0, Qt::AlignVCenter);
  titleRow->addStretch(1);
  // The callback reads the button member when it is tapped, by which time the member is set, so
  // the button can serve as its own anchor.
  newBrainstormButton_ = new SidebarIconButton(icons::plus, QStringLiteral("New…"), kPanelNewButtonSize, [this] {
    openPanelNewMenu(SidebarArea::brainstorm, newBrainstormButton_);
  });
  newBoardButton_ = new SidebarIconButton(icons::plus, QStringLiteral("New board"), kPanelNewButtonSize, [this] {
    openPanelNewMenu(SidebarArea::boards, newBoardButton_);
  });
  titleRow->addWidget(newBrainstormButton_);
  titleRow->addWidget(newBoardButton_);
  // The row keeps the button's height when the button is hidden, so the list does not jump.
  auto* titleHolder = new QWidget;
  titleHolder->setLayout(titleRow);
  // The row's margins and the button add up to 4 + 28 + 6 = 38 px.
  titleHolder->setFixedHeight(4 + kPanelNewButtonSize + 6);
  column->addWidget(titleHolder);

  auto* searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(12, 0, 12, 8);
  // The text passed in is ignored, as filter() rereads the field. filter() also uses the lists
  // made further down, so it must not run before they exist.
  search_ = new SidebarSearchField([this](const QString&) { filter(); });
  searchRow->addWidget(search_);
  column->addLayout(searchRow);

  lists_ = new QStackedWidget;
  BrainstormLibrary::Callbacks libraryCallbacks;
  libraryCallbacks.onSelect = [this](const std::string& id) {
    // The id is copied into the inner function, and the selection is written before the route
    // changes, so the page that opens can already read it.
    selectSidebarItem([this, id] { container_.notifier(selectedBrainstormIdProvider).set(id); }, "/brainstorm");
  };
  library_ = new BrainstormLibrary(container_, libraryCallbacks);
  boards_ = new BoardsSidebarList(container_, [this](const std::string& id) {
    selectSidebarItem([this, id] { container_.notifier(selectedBoardIdProvider).set(id); }, "/tasks");
  });
  calendar_ = new CalendarRangeList([this](int zoomIndex) {
    // A range entry carries no id: its zoom index is left in a provider for the calendar page to
    // pick up.
    selectSidebarItem([this, zoomIndex] { container_.notifier(pendingCalendarZoomProvider).set(zoomIndex); }, "/home");
  });
  lists_->addWidget(library_);
  lists_->addWidget(boards_);
  lists_->addWidget(calendar_);
  // The stretch of 1 gives the lists all the spare height, which keeps the Settings entry at the
  // bottom.
  column->addWidget(lists_, 1);

  column->addWidget(new SidebarPanelDivider);
  settings_ = new SidebarSettingsEntry([this] {
    // The panel closes first and the dialog opens second. This view stays built while the panel is
    // closed, so it can still serve as the dialog's context.
    container_.notifier(sidebarOpenProvider).set(false);
    if (actions_.openSettings) actions_.openSettings(this);
  });
  column->addWidget(settings_);

  areaSubscription_ = container_.listen(sidebarAreaProvider, [this](SidebarArea) { showArea(); });
  // Gaining or losing the edit right changes which New button shows, so it takes the same path as
  // a change of area.
  editSubscription_ = container_.listen(canEditProvider, [this](bool) { showArea(); });
  paletteSubscription_ = container_.listen(paletteProvider, [this](const ThemePalette&) {
    // The search field and the title keep the colours they were given, so a new palette has to be
    // applied to them again.
    search_->applyColours();
    showArea();
  });
  showArea();
}

QWidget* SidebarPanelContent::areaListFor(SidebarArea area) const {
  switch (area) {
    case SidebarArea::brainstorm: return library_;
    case SidebarArea::boards: return boards_;
    case SidebarArea::weekplan: return calendar_;
  }
  // Reached only by a value outside the enum; it keeps the result from being undefined.
  return library_;
}

QString SidebarPanelContent::query() const { return search_->text(); }

// Tests isHidden() rather than isVisible(): a button counts as hidden only by its own flag, so the
// answer also holds while the panel around it is hidden. showArea() leaves at most one of the two
// unhidden, and null means that the area or the missing edit right allows none.
SidebarIconButton* SidebarPanelContent::newButton() const {
  if (!newBrainstormButton_->isHidden()) return newBrainstormButton_;
  if (!newBoardButton_->isHidden()) return newBoardButton_;
  return nullptr;
}

void SidebarPanelContent::showArea() {
  const SidebarArea area = container_.read(sidebarAreaProvider);
  title_->setText(QString::fromUtf8(sidebarAreaInfo(area).label));
  QPalette colours = title_->palette();
  // Only the text colour is replaced in a copy of the label's palette; its other colours stay as
  // they were.
  colours.setColor(QPalette::WindowText, paletteOf(this).preset.text);
  title_->setPalette(colours);
  // For a viewer, or on the week plan, this is false and both buttons go away. An editor on the
  // boards area sees only the New board button.
  const bool mayEdit = area != SidebarArea::weekplan && container_.read(canEditProvider);
  newBrainstormButton_->setVisible(mayEdit && area == SidebarArea::brainstorm);
  newBoardButton_->setVisible(mayEdit && area == SidebarArea::boards);
  lists_->setCurrentWidget(areaListFor(area));
  // Text typed on one area carries over: with "plan" typed over the boards, switching to
  // brainstorm filters the library by "plan".
  filter();
}

void SidebarPanelContent::filter() {
  // Only the list on show follows each keystroke; the others take the text when they show.
  const QString text = query();
  switch (container_.read(sidebarAreaProvider)) {
    case SidebarArea::brainstorm: library_->setFilterText(text); break;
    case SidebarArea::boards: boards_->setQuery(text); break;
    case SidebarArea::weekplan: calendar_->setQuery(text); break;
  }
}

void SidebarPanelContent::selectSidebarItem(const std::function<void()>& apply, const std::string& route) {
  apply();
  // Going to the route already shown is skipped, so picking another board on the tasks page
  // changes only the selection.
  if (router_.location() != route) router_.go(route);
  // The zero timer fires from the event loop, after the handler of the click that led here has
  // returned. The panel thus does not start closing under a row still handling its event.
  QTimer::singleShot(0, this, [this] { container_.notifier(sidebarOpenProvider).set(false); });
}

void SidebarPanelContent::openPanelNewMenu(SidebarArea area, QWidget* anchor) {
  // The point lies 4 px under the anchor's lower left corner, in screen coordinates: 32 px below
  // the top of a 28 px button. Only the brainstorm menu uses it; the boards menu is given the
  // anchor itself.
  const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
  switch (area) {
    case SidebarArea::brainstorm:
      if (library_) showBrainstormNewMenu(*library_, below);
      break;
    case SidebarArea::boards: showBoardsAddMenu(anchor, container_); break;
    // The week plan has nothing to create, and showArea() shows no New button there.
    case SidebarArea::weekplan: break;
  }
}

}  // namespace velmora

// The top bar's width rules, the New button and menu, the page header, and pictures of the
// frame for review.
#include "app/shell/frame/views/top_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/boards/views/new_board_dialog.h"
#include "app/data/providers/derived_providers.h"
#include "app/library/search/views/search_field.h"
#include "app/library/search/views/search_results_panel.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/new_menu_button.h"
#include "app/shell/frame/views/page_header.h"
#include "app/ui/theme/application_theme.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

// The one dialog of that kind shown anywhere, or none.
template <typename Dialog>
Dialog* openDialog() {
  // Goes through child widgets as well as windows, since a dialog may live inside the frame. The
  // visibility check passes over closed dialogs that are not deleted yet. The first match wins and
  // the order of the widgets is not fixed, so keep at most one dialog of a kind open.
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// Opens Ada's profile storage directly, without a sign-in; the base fixture's destructor closes it
// again.
class TopBarTest : public testing::ShellTest {
 protected:
  TopBarTest() { openProfileStorage("ada"); }
};

TEST_F(TopBarTest, TheWidthDecidesLabelSearchWidthAndProductWord) {
  struct Case {
    int available;  // the bar's width less its 16 px padding on both sides
    bool label;
    int searchWidth;
    bool productWord;
  };
  // The cases sit on both sides of each limit. The label appears from 700 and the product word
  // from 820. The search takes the available width less 600, held between 200 and 620: 801 gives
  // 201, 1220 gives 620, and 1600 would give 1000 but stays at 620.
  const Case cases[] = {
      {100, false, 200, false},  {699, false, 200, false}, {700, true, 200, false},
      {800, true, 200, false},   {801, true, 201, false},  {819, true, 219, false},
      {820, true, 220, true},    {1220, true, 620, true},  {1600, true, 620, true},
  };
  TopBar bar(container);
  bar.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.available);
    // Adds the padding back: 700 available means a bar 732 px wide.
    bar.resize(c.available + 32, TopBarLayout::kHeight);
    const NewMenuButton& button = *bar.newMenuButton();
    EXPECT_EQ(button.showLabel(), c.label);
    EXPECT_EQ(button.horizontalPadding(), c.label ? 14 : 9);
    EXPECT_EQ(bar.searchSlot()->width(), c.searchWidth);
    EXPECT_EQ(bar.productWordRect().isEmpty(), !c.productWord);
    // Search and button form one row in the middle of the bar, 8 px apart.
    const int rowWidth = c.searchWidth + 8 + button.width();
    // The division drops half a pixel. In a bar of 732 with a search of 200 and a button of, say,
    // 100, the row is 308 wide and starts at 212.
    EXPECT_EQ(bar.searchSlot()->x(), (bar.width() - rowWidth) / 2);
    // QRect::right() is the last pixel inside the slot, so the 1 steps just past it before the gap
    // of 8.
    EXPECT_EQ(button.x(), bar.searchSlot()->geometry().right() + 1 + 8);
    EXPECT_EQ(button.height(), 34);
  }
}

TEST_F(TopBarTest, AViewerSeesNoNewButtonAndTheSearchStandsAloneInTheMiddle) {
  // Overridden before the bar is built, so it starts out as a viewer's bar.
  container.override(canEditProvider, [](Ref&) { return false; });
  TopBar bar(container);
  bar.resize(1280, TopBarLayout::kHeight);
  bar.show();
  // The button is still there but takes no room, so the search is centred without the 8 px gap or
  // a button beside it.
  EXPECT_EQ(bar.newMenuButton()->size(), QSize(0, 0));
  EXPECT_EQ(bar.searchSlot()->geometry().center().x(), bar.rect().center().x());
  EXPECT_EQ(openNewMenu(bar.newMenuButton(), container, paletteOf()), nullptr) << "no box, no menu";
}

TEST_F(TopBarTest, TheNewMenuOpensUnderTheButtonWithItsTwoChoices) {
  AppRouter router("/tasks");
  AppFrame frame(container, router, shellPages());
  frame.resize(1280, 720);
  frame.show();
  testing::saveScreenshot(frame, "shell_frame_1280x720");

  NewMenuButton* button = frame.topBar()->newMenuButton();
  QTest::mouseClick(button, Qt::LeftButton);
  auto* menu = button->findChild<QMenu*>("newMenu");
  ASSERT_NE(menu, nullptr);
  // The menu's size and place are read below, so it has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "New brainstorm");
  EXPECT_EQ(menu->actions()[1]->text(), "New board");
  EXPECT_GE(menu->actionGeometry(menu->actions()[0]).height(), 48);
  EXPECT_GE(menu->width(), 200);
  // The menu starts 6 px below the button's lower edge; for a button 34 high that is 40 in the
  // button's own coordinates.
  EXPECT_EQ(menu->y(), button->mapToGlobal(QPoint(0, button->height() + 6)).y());
  testing::saveScreenshot(*menu, "shell_new_menu");

  // Each choice opens its dialog, not waited for.
  menu->actions()[1]->trigger();
  menu->close();
  EXPECT_NE(openDialog<NewBoardDialog>(), nullptr);
  // Deleted at once, so it cannot cover the frame or turn up in a later lookup.
  delete openDialog<NewBoardDialog>();

  QTest::mouseClick(button, Qt::LeftButton);
  // Looked up again, as the first menu was closed and its pointer should not be reused.
  menu = button->findChild<QMenu*>("newMenu");
  ASSERT_NE(menu, nullptr);
  menu->actions()[0]->trigger();
  menu->close();
  LibraryDialog* brainstormDialog = openDialog<LibraryDialog>();
  ASSERT_NE(brainstormDialog, nullptr);
  EXPECT_NE(brainstormDialog->nameField(), nullptr);
  delete brainstormDialog;
}

TEST_F(TopBarTest, TheLibrarySearchFieldFillsTheBarsMiddleSlot) {
  AppRouter router("/tasks");
  AppFrame frame(container, router, shellPages());
  frame.resize(1280, 720);
  frame.show();
  SearchField* field = frame.searchField();
  ASSERT_NE(field, nullptr);
  // As a child of the slot, the field moves with it, so the width rules of the bar apply to the
  // search without a second calculation.
  EXPECT_EQ(field->parentWidget(), frame.topBar()->searchSlot());
  EXPECT_EQ(field->width(), frame.topBar()->searchSlot()->width());
  EXPECT_TRUE(field->isVisible());
}

TEST(PageHeaderTest, TheBreadcrumbAndItsTrailingPart) {
  EXPECT_EQ(PageHeader("weekplan/month").text(), "yourvelmora/weekplan/month");
  EXPECT_EQ(PageHeader("brainstorm", QString("Ideas")).text(), "yourvelmora/brainstorm/Ideas");

  // At least 300 wide in a header of 120, so the trailing part has to scroll.
  auto* trailing = new QWidget;
  trailing->setMinimumSize(300, 20);
  PageHeader header("brainstorm", QString("Ideas"), trailing);
  header.resize(120, 24);
  header.show();
  QScrollArea* area = header.trailingArea();
  EXPECT_EQ(area->width(), 120) << "at most the header's width";
  EXPECT_EQ(area->horizontalScrollBar()->value(), area->horizontalScrollBar()->maximum())
      << "its right end stays in sight";
  // Guards the check before it: with nothing to scroll, value and maximum would both be 0 and
  // equal wherever the content stood.
  EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace velmora

/*
 * Drives the checklist view with simulated clicks and keys against a real store. A click reaches
 * one of the view's callbacks, which writes the changed checklist to the card; the store then
 * notifies the fixture, which hands the new checklist back to the view. The tests therefore look
 * at both ends, the stored card and what the view shows. One test uses the whole detail dialog
 * instead, and another calls the checklist commands without any view.
 */
#include "app/boards/detail/views/checklist_view.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "app/boards/detail/checklist_rules.h"
#include "app/boards/detail/views/detail_icon_button.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/task_detail_dialog.h"
#include "app/ui/theme/application_theme.h"
#include "tests/boards/detail/detail_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// Gives the fixture's card one checklist, "Packing", with items "i0" to "i4" titled "Item 1" to
// "Item 5", of which the first two are done. Note the shift by one between id and title.
class ChecklistViewTest : public testing::DetailViewTest {
 protected:
  void SetUp() override {
    // The base must run first: it puts the card in the store, and task() below reads that card to
    // build the changed copy.
    DetailViewTest::SetUp();
    std::vector<ChecklistItem> items;
    for (int i = 0; i < 5; ++i) {
      items.emplace_back(ChecklistItem::Fields{.id = "i" + std::to_string(i), .title = "Item " + std::to_string(i + 1),
                                               .isCompleted = i < 2});
    }
    store(task().copyWith({.checklists = std::vector{Checklist({.id = "c", .title = "Packing", .items = items})}}));
  }

  // The view of the card's first checklist, fed as the detail dialog feeds it.
  ChecklistView* showChecklist() {
    // Both callbacks call task() when they fire instead of capturing a card, so each change is
    // applied to the latest stored state and does not undo an earlier one.
    auto* view = new ChecklistView(
        task().checklists().front(), [this](const Checklist& changed) { replaceChecklist(container, task(), changed); },
        [this] { removeChecklist(container, task(), "c"); });
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(view);
    layout->addStretch(1);
    window.setAutoFillBackground(true);
    window.resize(352, 360);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // After the checklist is deleted the card still sends an update, and front() on an empty
    // vector is undefined, so that update is skipped.
    followTask([view](const Task& task) {
      if (!task.checklists().empty()) view->setChecklist(task.checklists().front());
    });
    return view;
  }

  Checklist stored() { return task().checklists().front(); }
  std::vector<std::string> titles() {
    std::vector<std::string> titles;
    // The named copy keeps the items alive during the loop; a range over stored().items() could
    // refer into a temporary that is already gone.
    const Checklist checklist = stored();
    for (const ChecklistItem& item : checklist.items()) titles.push_back(item.title());
    return titles;
  }
};

// The colour in the middle of the bar at a share of its width.
QColor barPixel(const QImage& image, ChecklistProgressBar* bar, qreal share) {
  // The point lies two pixels below the bar's top edge and is mapped to the window, because the
  // picture shows the whole window. Image pixels are physical and widget coordinates logical,
  // hence the ratio below.
  const QPoint at = bar->mapTo(bar->window(), QPoint(static_cast<int>(bar->width() * share), 2));
  return image.pixelColor(at * image.devicePixelRatio());
}

TEST_F(ChecklistViewTest, ProgressReadsDoneOfAllWithTheBarInAccentThenGreen) {
  ChecklistView* view = showChecklist();
  EXPECT_EQ(view->progressText(), "2/5");
  // Two of five is 0.4, so the sample at 0.2 falls in the filled part and the one at 0.6 in the
  // bare track.
  EXPECT_DOUBLE_EQ(view->progressBar()->share(), 0.4);
  const QImage twoOfFive = QImage(testing::saveScreenshot(window, "detail-checklist-2-of-5"));
  const QColor accent = resolveAccentColor(paletteOf());
  EXPECT_EQ(barPixel(twoOfFive, view->progressBar(), 0.2), accent);
  EXPECT_EQ(barPixel(twoOfFive, view->progressBar(), 0.6), paletteOf().preset.field);

  // Items 0 and 1 are already done, so ticking 2 to 4 completes the list and the colour changes
  // along the full width, checked near both ends.
  for (int i = 2; i < 5; ++i) view->itemCheckBox(i)->click();
  EXPECT_EQ(view->progressText(), "5/5");
  EXPECT_EQ(task().completedAt(), std::nullopt);  // ticking items does not complete the task
  const QImage all = QImage(testing::saveScreenshot(window, "detail-checklist-5-of-5"));
  EXPECT_EQ(barPixel(all, view->progressBar(), 0.2), kDoneGreen);
  EXPECT_EQ(barPixel(all, view->progressBar(), 0.97), kDoneGreen);

  // A click on a done item reopens it, and its neighbour and its title must stay as they were.
  view->itemCheckBox(0)->click();
  const std::vector<ChecklistItem> items = stored().items();
  EXPECT_FALSE(items[0].isCompleted());
  EXPECT_TRUE(items[1].isCompleted());
  EXPECT_EQ(items[0].title(), "Item 1");

  QTest::mouseClick(view->itemDeleteButton(1), Qt::LeftButton);
  EXPECT_THAT(titles(), ElementsAre("Item 1", "Item 3", "Item 4", "Item 5"));
  // Deleting shifts the remaining items up, so index 0 is clicked four times; counting the index
  // up would run past the end halfway through.
  for (int i = 0; i < 4; ++i) QTest::mouseClick(view->itemDeleteButton(0), Qt::LeftButton);
  EXPECT_TRUE(stored().items().empty());
  // An empty list shows no text at all, not "0/0", and hides the bar.
  EXPECT_EQ(view->progressText(), "");
  EXPECT_FALSE(view->progressBar()->isVisible());
}

TEST_F(ChecklistViewTest, EnterAddsItemsAndKeepsTheFocusInTheField) {
  ChecklistView* view = showChecklist();
  view->addField()->setFocus();
  QTest::keyClicks(view->addField(), "  Socks ");
  QTest::keyClick(view->addField(), Qt::Key_Return);
  EXPECT_EQ(titles().back(), "Socks");
  EXPECT_EQ(titles().size(), 6u);
  EXPECT_EQ(view->addField()->text(), "");
  EXPECT_TRUE(view->addField()->hasFocus());
  // A blank entry adds nothing: the count stays at six, the five from the setup plus "Socks".
  QTest::keyClicks(view->addField(), "   ");
  QTest::keyClick(view->addField(), Qt::Key_Return);
  EXPECT_EQ(titles().size(), 6u);
}

// In the detail dialog each store rebuilds the sections; the field, its focus and the scroll
// position must come through it, or the second item typed goes nowhere.
TEST_F(ChecklistViewTest, InTheDetailDialogItemsTypedWithEnterBetweenAreAllAddedWhereTheUserIs) {
  // Sixty lines of description push the checklist below the visible part of the dialog, so that
  // there is a scroll position to lose.
  QString longText;
  for (int i = 0; i < 60; ++i) longText += QStringLiteral("A line of the description\n");
  store(task().copyWith({.description = longText.toStdString()}));
  TaskDetailDialog dialog(container, kTaskId);
  dialog.resize(TaskDetailDialog::kWidth, 480);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // Looked up anew at each use, since a rebuild may replace the view and leave a kept pointer
  // dangling.
  const auto checklistView = [&dialog] { return dialog.findChild<ChecklistView*>(); };
  QScrollArea* scroll = nullptr;
  // Picks the scroll area that contains the checklist, as the dialog may have others, for example
  // inside a text field.
  for (QScrollArea* area : dialog.findChildren<QScrollArea*>()) {
    if (area->widget() && area->widget()->isAncestorOf(checklistView())) scroll = area;
  }
  ASSERT_NE(scroll, nullptr);
  scroll->ensureWidgetVisible(checklistView()->addField());
  QApplication::processEvents();
  const int scrolled = scroll->verticalScrollBar()->value();
  // At zero the later comparisons would also pass after a reset to the top, so the test stops here
  // unless the dialog really scrolled.
  ASSERT_GT(scrolled, 0);
  QTest::mouseClick(checklistView()->addField(), Qt::LeftButton);
  for (const char* title : {"Socks", "Shoes", "Hat"}) {
    // Keys go to the window and Qt passes them to whatever has the focus. Sent straight to the
    // field, they would arrive even if the focus had been lost.
    for (const char* key = title; *key != '\0'; ++key) QTest::keyClick(dialog.windowHandle(), *key);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(checklistView()->addField()->hasFocus()) << title;
    EXPECT_EQ(checklistView()->addField()->text(), "") << title;
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled) << title;
  }
  EXPECT_THAT(titles(), ElementsAre("Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Socks", "Shoes", "Hat"));
}

TEST_F(ChecklistViewTest, TitleIsRenamedOnEnterOrAClickOutsideAndKeptWhenBlank) {
  ChecklistView* view = showChecklist();
  QTest::mouseClick(view->titleLabel(), Qt::LeftButton);
  ASSERT_TRUE(view->isEditingTitle());
  EXPECT_TRUE(view->titleField()->hasFocus());
  view->titleField()->clear();
  QTest::keyClick(view->titleField(), Qt::Key_Return);
  EXPECT_FALSE(view->isEditingTitle());
  EXPECT_EQ(stored().title(), "Packing");

  QTest::mouseClick(view->titleLabel(), Qt::LeftButton);
  // The window is 352 by 360 with margins of 16, so the press at (340, 350) lands in the bottom
  // right margin, outside the view. The surrounding spaces are trimmed before the title is stored.
  view->titleField()->setText(" Trip ");
  // The window's background takes no focus; the press alone ends the edit.
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(340, 350));
  EXPECT_FALSE(view->isEditingTitle());
  EXPECT_EQ(stored().title(), "Trip");
  EXPECT_EQ(view->titleLabel()->text(), "Trip");
}

TEST_F(ChecklistViewTest, DialogCommandsNameNewChecklistsByCountAndRemoveAtOnce) {
  store(task().copyWith({.checklists = std::vector<Checklist>{}}));
  for (int i = 0; i < 3; ++i) addChecklist(container, task());
  const auto names = [this] {
    std::vector<std::string> names;
    const Task current = task();
    for (const Checklist& checklist : current.checklists()) names.push_back(checklist.title());
    return names;
  };
  EXPECT_THAT(names(), ElementsAre("Checklist", "Checklist 2", "Checklist 3"));
  // Removing the second of three leaves two, and a new name is made from the count alone, so the
  // next one is "Checklist 3" again. Titles may repeat; only ids tell checklists apart.
  removeChecklist(container, task(), task().checklists()[1].id());
  addChecklist(container, task());
  EXPECT_THAT(names(), ElementsAre("Checklist", "Checklist 3", "Checklist 3"));
  const Checklist first = task().checklists()[0];
  // The copy differs from the stored checklist in its title, so the match cannot rest on the
  // title.
  replaceChecklist(container, task(), first.copyWith({.title = "Renamed"}));
  EXPECT_THAT(names(), ElementsAre("Renamed", "Checklist 3", "Checklist 3"));
}

TEST_F(ChecklistViewTest, DeleteChecklistRemovesItWithoutAQuestion) {
  ChecklistView* view = showChecklist();
  // The card is checked right after the click, so a confirmation step in between would fail the
  // test.
  QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
  EXPECT_TRUE(task().checklists().empty());
}

}  // namespace
}  // namespace velmora

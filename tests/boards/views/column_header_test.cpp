/*
 * Exercises a column header against stored boards and cards: its menu, renaming in place, the
 * buttons shown under the pointer and the drag by its grip. placeHeader builds a header from the
 * stored board, and the tests then act on it with synthetic input and read the result back from
 * the boxes, not from the header. A header keeps showing the column it was given, so a test that
 * goes on after a rename hands it the stored one again. Menus and dialogs are found through Qt, as
 * the active popup or as children of the window.
 */
#include "app/boards/views/column_header.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/ui/drag/window_drag.h"
#include "app/ui/widgets/add_button.h"
#include "tests/boards/views/card_view_test.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

class ColumnHeaderTest : public testing::CardViewTest {
 protected:
  // Returns null when board "b" has no column of that id. The header belongs to the window, which
  // is declared after the container and so is destroyed before it.
  ColumnHeader* placeHeader(const std::string& columnId, int cardCount, ColumnHeader::Callbacks callbacks = {},
                            int top = 20) {
    // A named copy, so that what columns() hands out cannot refer to a temporary that ends before
    // the loop body runs.
    const Board board = *boardsBox().get("b");
    for (const BoardColumn& column : board.columns()) {
      if (column.id() != columnId) continue;
      // Moving the callbacks inside a loop is fine here, since the matching column returns at once
      // and they are moved no more than once.
      auto* header = new ColumnHeader(container, "b", column, cardCount, std::move(callbacks), &window);
      header->show();
      header->setGeometry(20, top, 284, header->sizeHint().height());
      show();
      return header;
    }
    return nullptr;
  }
  // Opens the header's menu and picks the entry whose value is `value`; returns the entry texts.
  std::vector<QString> pickFromMenu(ColumnHeader* header, const QString& value) {
    // The call has to come back while the popup is still open; otherwise there is no active popup
    // to read and the returned list is empty.
    header->showColumnMenu(header->mapToGlobal(QPoint(10, 10)));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    std::vector<QString> texts;
    if (!menu) return texts;
    QAction* picked = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      texts.push_back(action->text());
      // With no matching value nothing is triggered, yet the texts are still returned.
      if (action->data() == value) picked = action;
    }
    // Triggering an action from code does not close its menu, so it is closed by hand. A menu left
    // open would still be the active popup in the next step.
    if (picked) picked->trigger();
    menu->close();
    return texts;
  }
  void hover(ColumnHeader* header) {
    pointerEnters(header);
    settle();
  }
  // Matches the whole text and returns the first hit among all push buttons under the window, or
  // null. A closed dialog must therefore be destroyed before the next one is searched.
  QPushButton* dialogButton(const QString& text) const {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }
};

// The same header is used for both picks and is never handed the changed board, so the second menu
// text shows that the state is read when the menu opens.
TEST_F(ColumnHeaderTest, UseAsDoneListStoresTheColumnAndTheMenuThenSaysItIsOn) {
  ColumnHeader* todo = placeHeader("todo", 0);
  EXPECT_THAT(pickFromMenu(todo, "done-column"), ElementsAre("Use as done list", "Delete"));
  EXPECT_EQ(boardsBox().get("b")->doneColumnId(), "todo");
  EXPECT_TRUE(isDoneColumn(container, "b", "todo"));
  EXPECT_FALSE(isDoneColumn(container, "b", "done"));

  EXPECT_THAT(pickFromMenu(todo, "done-column"), ElementsAre("Done list · on", "Delete"));
  EXPECT_FALSE(boardsBox().get("b")->doneColumnId());  // cleared: the name rule decides again
  EXPECT_TRUE(isDoneColumn(container, "b", "done"));
  EXPECT_FALSE(isDoneColumn(container, "missing-board", "done"));
}

// The entry reads as on without an earlier pick, because the column's name is enough. Picking it
// cannot change that answer: the name rule still applies afterwards.
TEST_F(ColumnHeaderTest, AColumnDoneByItsNameStaysTheDoneColumnWhenSwitchedOff) {
  ColumnHeader* done = placeHeader("done", 2);
  EXPECT_THAT(pickFromMenu(done, "done-column"), ElementsAre("Done list · on", "Delete"));
  EXPECT_TRUE(isDoneColumn(container, "b", "done"));
  hover(done);
  testing::saveScreenshot(*done, "column_header_done_hovered");
}

TEST_F(ColumnHeaderTest, DeleteListAsksAndRemovesTheCardsThenTheColumnOrKeepsEverythingOnCancel) {
  storeCard(testing::card("a", "b", "doing"));
  storeCard(testing::card("keep", "b", "todo"));
  ColumnHeader* doing = placeHeader("doing", 1);

  pickFromMenu(doing, "delete");
  ASSERT_NE(dialogButton("Cancel"), nullptr);
  EXPECT_NE(window.findChild<QDialog*>()->findChildren<QLabel*>().front()->text().indexOf("Delete list?"), -1);
  QTest::mouseClick(dialogButton("Cancel"), Qt::LeftButton);
  // Deferred deletes are not delivered by plain event processing here, as no event loop is
  // running. Sending them now keeps the first dialog's buttons out of the search for the second.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_THAT(storedTaskIds(), ::testing::UnorderedElementsAre("a", "keep"));
  EXPECT_EQ(boardsBox().get("b")->columns().size(), 3u);

  pickFromMenu(doing, "delete");
  QTest::mouseClick(dialogButton("Delete"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The card "keep" lies in another column and must survive; only "a", the card of "doing", goes
  // with its column.
  EXPECT_THAT(storedTaskIds(), ElementsAre("keep"));
  std::vector<std::string> columns;
  const Board stored = *boardsBox().get("b");
  for (const BoardColumn& column : stored.columns()) columns.push_back(column.id());
  EXPECT_THAT(columns, ElementsAre("todo", "done"));
}

// The cases build on each other: the name stored by one is the starting name of the next. So the
// blank input expects "Backlog", which the first case stored, and not the column's first name.
TEST_F(ColumnHeaderTest, RenamingStoresTheTrimmedNewNameAndLeavesRenamingInEveryCase) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {{"  Backlog  ", "Backlog"}, {"   ", "Backlog"}, {"Backlog", "Backlog"}, {"Ideas", "Ideas"}};
  ColumnHeader* header = placeHeader("todo", 0);
  for (const Case& c : cases) {
    const Board before = *boardsBox().get("b");
    QTest::mouseDClick(header->nameView(), Qt::LeftButton);
    ASSERT_TRUE(header->isRenaming()) << c.typed;
    EXPECT_TRUE(header->renameField()->hasFocus());
    header->renameField()->setText(c.typed);
    QTest::keyClick(header->renameField(), Qt::Key_Return);
    EXPECT_FALSE(header->isRenaming());
    EXPECT_EQ(boardsBox().get("b")->columns()[0].name(), c.stored) << c.typed;
    // Gives the header the stored column, so the next round starts from the current name and not
    // from the one it was built with.
    header->setColumn(boardsBox().get("b")->columns()[0], 0);
  }
}

TEST_F(ColumnHeaderTest, TheCountGivesWayToTheButtonsUnderThePointerAndAnEmptyColumnAlwaysOffersAdd) {
  int adds = 0;
  ColumnHeader* empty = placeHeader("todo", 0, {.addCard = [&] { ++adds; }});
  // Placed 100 px lower so that the two headers can be hovered apart. placeHeader parks the
  // pointer in the window's corner, so both start out unhovered.
  ColumnHeader* full = placeHeader("doing", 3, {}, 120);
  EXPECT_TRUE(empty->addButton()->isVisible());
  EXPECT_FALSE(empty->countLabel()->isVisible());
  EXPECT_FALSE(full->addButton()->isVisible());
  EXPECT_TRUE(full->countLabel()->isVisible());
  EXPECT_EQ(full->countLabel()->text(), "3");
  EXPECT_FALSE(full->menuButton()->isVisible());

  hover(full);
  EXPECT_TRUE(full->addButton()->isVisible());
  EXPECT_TRUE(full->menuButton()->isVisible());
  EXPECT_FALSE(full->countLabel()->isVisible());
  testing::saveScreenshot(*full, "column_header_hovered");

  // The pointer was last over the other header, so this click depends on the empty column showing
  // its button without hover.
  QTest::mouseClick(empty->addButton(), Qt::LeftButton);
  EXPECT_EQ(adds, 1);
}

TEST_F(ColumnHeaderTest, TheGripDragsTheColumnAndTellsTheHeaderWhenItEnds) {
  std::vector<std::string> calls;
  ColumnHeader* header = placeHeader("doing", 1, {.dragStarted = [&] { calls.push_back("started"); },
                                                  .dragEnded = [&] { calls.push_back("ended"); }});
  hover(header);
  QWidget* grip = header->grip();
  // A press, a 6 px move on the grip and a long move over the window: the drag is expected to be
  // running only after the last one.
  QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(8, 8));
  QTest::mouseMove(grip, QPoint(14, 8));
  QTest::mouseMove(&window, QPoint(300, 300));
  ASSERT_NE(WindowDrag::current(), nullptr);
  // std::get throws if the payload holds another type, which fails the test as well.
  EXPECT_EQ(std::get<BoardColumn>(WindowDrag::current()->payload()).id(), "doing");
  EXPECT_EQ(WindowDrag::current()->feedback()->width() > 220, true);
  testing::saveScreenshot(window, "column_drag_feedback");
  // No drop target stands at this point, and the end must be reported all the same.
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_THAT(calls, ElementsAre("started", "ended"));
}

}  // namespace
}  // namespace velmora

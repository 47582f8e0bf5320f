/*
 * Drives the tasks page and the new board dialog with synthetic mouse, key and hover events in a
 * shown window, then checks both the widgets and the stored boards and cards. Tests for the page
 * put their cards into the store and choose a board, open the page, and act on it through the
 * fixture's helpers. Results are mostly read back from the store, so a test fails when the screen
 * changes but the data does not. The selected board, the hovered card and the clipboard live in
 * the provider container, which the tests and the page share. Nearly every action is followed by
 * settling before the next look at the widgets.
 */
#include "app/boards/views/tasks_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QTest>
#include <QLineEdit>
#include <map>

#include "app/boards/board_template.h"
#include "app/model/boards/board_columns.h"
#include "app/model/boards/undo/card_clipboard.h"
#include "app/boards/views/add_list_button.h"
#include "app/boards/views/board_view.h"
#include "app/boards/views/card_drop_slot.h"
#include "app/boards/views/column_header.h"
#include "app/boards/views/column_view.h"
#include "app/boards/views/new_board_dialog.h"
#include "app/boards/views/new_task_field.h"
#include "app/boards/views/task_card.h"
#include "app/data/providers/selection_providers.h"
#include "app/ui/drag/window_drag.h"
#include "app/ui/widgets/add_button.h"
#include "app/ui/widgets/focus_order.h"
#include "app/ui/widgets/toast.h"
#include "tests/boards/views/card_view_test.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// The tasks page in a shown window on a real profile; the board "b" has the columns
// todo, doing and done (A, B and C).
class TasksPageTest : public testing::CardViewTest {
 protected:
  // The size is fixed before the page exists because openPage() copies the window's rectangle
  // once; the pixel checks below count on it.
  void SetUp() override {
    CardViewTest::SetUp();
    window.resize(1200, 700);
  }

  // The window is the page's Qt parent and so owns it; the member is a plain pointer for the
  // helpers. Cards and selection prepared before this call are there when the page is first built.
  TasksPage* openPage() {
    page = new TasksPage(container, &window);
    page->setGeometry(window.rect());
    show();
    settle();
    return page;
  }
  // Null while no board is selected, and a different view may be returned after the selection
  // changes, so tests ask again instead of keeping the pointer. column() goes through it and
  // therefore needs a board on show.
  BoardView* board() const { return page->boardView(); }
  ColumnView* column(const std::string& id) const { return board()->columnView(id); }
  // Window coordinates are what moveTo() and releaseAt() expect, so the result can be passed
  // straight to them. It is a snapshot: once the layout shifts, it has to be computed again.
  QPoint centreOf(QWidget* widget) const { return widget->mapTo(&window, widget->rect().center()); }

  // Starts a drag without finishing it. The press alone is not enough; the 6 pixel move to the
  // right is what must bring a WindowDrag into being. The point is in the handle's own
  // coordinates, unlike those of the later moves. The assertion ends this helper but not the
  // calling test.
  void pressAndLift(QWidget* handle, QPoint at) {
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseMove(handle, at + QPoint(6, 0));
    ASSERT_NE(WindowDrag::current(), nullptr);
    settle();
  }
  void moveTo(QPoint inWindow) {
    QTest::mouseMove(&window, inWindow);
    settle();
  }
  void releaseAt(QPoint inWindow) {
    QTest::mouseRelease(&window, Qt::LeftButton, {}, inWindow);
    settle();
  }
  // Drags the card onto the slot of the target column.
  void dragCardOntoSlot(const std::string& taskId, const std::string& from, const std::string& to, std::size_t slot,
                        const char* screenshot = nullptr) {
    TaskCard* card = column(from)->cardOf(taskId);
    ASSERT_NE(card, nullptr);
    pressAndLift(card, QPoint(40, 12));
    // The first move goes near the top of the target column, so that it notices the drag and lays
    // out its slots before one of them is aimed at.
    moveTo(centreOf(column(to)->header()) + QPoint(0, 40));
    moveTo(centreOf(column(to)->slotAt(slot)));
    EXPECT_EQ(column(to)->dropIndex(), slot);
    if (screenshot) testing::saveScreenshot(window, screenshot);
    // The slot's centre is worked out anew, because opening the slot on the previous move can have
    // shifted it.
    releaseAt(centreOf(column(to)->slotAt(slot)));
  }
  // Reads the store rather than the widgets, and matches by column id alone, whichever board the
  // card belongs to. The stable sort leaves cards of equal order as the store returned them, so
  // the result does not vary between runs of the sort.
  std::vector<std::string> idsInColumn(const std::string& columnId) const {
    std::vector<Task> cards;
    for (const Task& task : tasksBox().values()) {
      if (task.columnId() == columnId) cards.push_back(task);
    }
    std::stable_sort(cards.begin(), cards.end(), [](const Task& a, const Task& b) { return a.order() < b.order(); });
    std::vector<std::string> ids;
    for (const Task& task : cards) ids.push_back(task.id());
    return ids;
  }
  // The order comes from each column's order value, not from its position in the stored list,
  // which a move need not change.
  std::vector<std::string> storedColumnOrder() const {
    std::vector<BoardColumn> columns = boardsBox().get("b")->columns();
    std::stable_sort(columns.begin(), columns.end(),
                     [](const BoardColumn& a, const BoardColumn& b) { return a.order() < b.order(); });
    std::vector<std::string> ids;
    for (const BoardColumn& c : columns) ids.push_back(c.id());
    return ids;
  }
  // Delivers the press straight to the page, whatever has the focus, and sends no release. With
  // repeat set, the event is marked as an auto-repeat, as when a key is held down.
  void sendKey(int key, Qt::KeyboardModifiers modifiers, bool repeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
    QApplication::sendEvent(page, &event);
    settle();
  }
  // Simulates hovering without moving the pointer. Qt does not pass an enter event on to parent
  // widgets, so a test that needs both a column and its card hovered must enter each of them.
  void enter(QWidget* widget) {
    const QPoint centre = widget->rect().center();
    QEnterEvent event(centre, widget->mapTo(&window, centre), widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &event);
  }

  TasksPage* page = nullptr;
};

TEST_F(TasksPageTest, ASpaceWithoutBoardsGetsOneSelectedWithThreeColumnsAtAThreeHundredPixelPitch) {
  // With the fixture's board gone, the page has nothing to select and must create a board itself
  // on opening.
  container.notifier(boardsProvider).deleteBoard("b");
  openPage();
  const std::optional<std::string>& selected = container.read(selectedBoardIdProvider);
  ASSERT_TRUE(selected.has_value());
  ASSERT_NE(board(), nullptr);
  EXPECT_EQ(board()->board().id(), *selected);
  EXPECT_EQ(board()->board().name(), "Board");
  const std::vector<ColumnView*> columns = board()->columnViews();
  ASSERT_EQ(columns.size(), 3u);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const QRect area(columns[i]->mapTo(board(), QPoint()), columns[i]->size());
    // The lefts are 80, 380 and 680. With a width of 284 this leaves 16 pixels between
    // neighbouring columns.
    EXPECT_EQ(area.left(), 80 + 300 * static_cast<int>(i));
    EXPECT_EQ(area.width(), 284);
  }
  EXPECT_EQ(board()->mapTo(page, QPoint()), QPoint(0, 24));
  // For a page 1200 wide the board gets 1168.
  EXPECT_EQ(board()->width(), page->width() - 32);
}

// Tab goes along the columns' controls, left to right, to "add another list" at the row's end;
// no scroll area, which shows no focus mark, is a stop of its own.
TEST_F(TasksPageTest, TabWalksTheColumnsThenAddAnotherListAndStopsOnNoScrollArea) {
  openPage();
  const std::vector<QWidget*> stops = tabStopsInScreenOrder(page);
  ASSERT_FALSE(stops.empty());
  for (QWidget* stop : stops) EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(stop), nullptr) << stop->metaObject()->className();
  EXPECT_EQ(stops.back(), static_cast<QWidget*>(board()->addListButton()));
  // A widget that is no tab stop gets the index stops.size(), past all real ones, so the
  // comparison below fails if the first column's button is missing.
  const auto at = [&](QWidget* w) { return std::find(stops.begin(), stops.end(), w) - stops.begin(); };
  const std::vector<ColumnView*> columns = board()->columnViews();
  ASSERT_GE(columns.size(), 2u);
  EXPECT_LT(at(columns[0]->header()->addButton()), at(columns[1]->header()->addButton())) << "the columns left to right";
}

// Up and Down go along a column's cards in their drawn order, Left and Right to the card at the
// same place of the next column (its last one when it has fewer), or to the + of an empty one;
// the ends keep the keys.
TEST_F(TasksPageTest, ArrowKeysMoveBetweenTheCardsOfAColumnAndAcrossColumns) {
  // Stored out of their drawn order, so the widgets are not made in it either.
  for (const auto& [id, order] : {std::pair{"C", 3}, std::pair{"A", 1}, std::pair{"B", 2}}) {
    storeCard(testing::card(id, "b", "todo", order));
  }
  storeCard(testing::card("D", "b", "doing", 1));
  container.notifier(selectedBoardIdProvider).set("b");
  openPage();
  const std::vector<ColumnView*> columns = board()->columnViews();
  ASSERT_EQ(columns.size(), 3u);
  struct Step {
    int key;
    QWidget* expected;
  };
  TaskCard* a = column("todo")->cardOf("A");
  TaskCard* b = column("todo")->cardOf("B");
  TaskCard* c = column("todo")->cardOf("C");
  TaskCard* d = column("doing")->cardOf("D");
  ASSERT_TRUE(a && b && c && d);
  const std::vector<QWidget*> stops = tabStopsInScreenOrder(column("todo")->listArea());
  // The minimum keeps the range inside the list when there are fewer than three stops; the
  // comparison then fails normally instead of reading past the end.
  EXPECT_EQ(std::vector<QWidget*>(stops.begin(), stops.begin() + std::min<std::size_t>(3, stops.size())),
            (std::vector<QWidget*>{a, b, c})) << "Tab follows the drawn order too";
  a->setFocus(Qt::TabFocusReason);
  // Each step starts where the previous one ended. Right from C, the third card, lands on D
  // because doing has just one. Left from D then gives A, not C: the place is taken from the card
  // being left, and the earlier column position is not remembered.
  const Step steps[] = {
      {Qt::Key_Up, a},    {Qt::Key_Down, b},  {Qt::Key_Down, c}, {Qt::Key_Down, c},
      {Qt::Key_Left, c},  {Qt::Key_Right, d}, {Qt::Key_Left, a},  {Qt::Key_Right, d},
      {Qt::Key_Right, columns[2]->header()->addButton()},
  };
  for (const Step& step : steps) {
    // The key goes to whichever widget has the focus at that moment, since the focus moves from
    // step to step.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(step.key));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), step.expected) << "after key " << step.key;
  }
}

TEST_F(TasksPageTest, WhileNoBoardIsSelectedThePageShowsTheBoardOutline) {
  openPage();
  const std::optional<std::string> shown = container.read(selectedBoardIdProvider);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(page->placeholder(), nullptr);

  // Clearing the selection while the page is open must not make it pick a board again; the outline
  // stays until a board is selected from outside.
  container.notifier(selectedBoardIdProvider).set(std::nullopt);
  settle();
  EXPECT_EQ(board(), nullptr);
  ASSERT_NE(page->placeholder(), nullptr);
  EXPECT_TRUE(page->placeholder()->isVisible());
  // The outline covers the whole page, without the margins the board view has.
  EXPECT_EQ(page->placeholder()->geometry(), page->rect());

  container.notifier(selectedBoardIdProvider).set(shown);
  settle();
  EXPECT_NE(board(), nullptr);
  EXPECT_EQ(page->placeholder(), nullptr);
}

TEST_F(TasksPageTest, CardsMoveWithinAndAcrossColumnsAndCtrlZPutsThemBack) {
  // The letters give the orders 1, 2 and 3, so the cards start as A, B, C.
  for (const char* id : {"A", "B", "C"}) storeCard(testing::card(id, "b", "todo", id[0] - 'A' + 1));
  storeCard(testing::card("D", "b", "doing", 1));
  container.notifier(selectedBoardIdProvider).set("b");
  openPage();
  testing::saveScreenshot(window, "tasks_page_three_columns");

  // Slots are counted with the dragged card still in its place: in A, B, C, slot 2 lies between B
  // and C, so taking A out and putting it there yields B, A, C.
  dragCardOntoSlot("A", "todo", "todo", 2, "tasks_page_open_slot");
  EXPECT_THAT(idsInColumn("todo"), ElementsAre("B", "A", "C"));
  TaskCard* moved = column("todo")->cardOf("A");

  dragCardOntoSlot("A", "todo", "doing", 1);
  EXPECT_THAT(idsInColumn("doing"), ElementsAre("D", "A"));
  EXPECT_THAT(idsInColumn("todo"), ElementsAre("B", "C"));
  EXPECT_EQ(column("todo")->cardOf("A"), nullptr);
  EXPECT_NE(column("doing")->cardOf("A"), nullptr);
  EXPECT_NE(moved, nullptr);

  page->setFocus();
  // One undo takes back just the latest move. A returns to its place between B and C, not to the
  // head of the column where it stood before the first drag.
  sendKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_THAT(idsInColumn("todo"), ElementsAre("B", "A", "C"));
  EXPECT_THAT(idsInColumn("doing"), ElementsAre("D"));
}

TEST_F(TasksPageTest, ADropWithoutAChosenSlotAppendsAndAnEmptyColumnStillTakesCards) {
  storeCard(testing::card("A", "b", "todo", 1));
  storeCard(testing::card("B", "b", "todo", 2));
  container.notifier(selectedBoardIdProvider).set("b");
  openPage();
  ColumnView* done = column("done");
  EXPECT_GE(done->listArea()->height(), 32);  // the empty column's drop area

  TaskCard* card = column("todo")->cardOf("A");
  pressAndLift(card, QPoint(40, 12));
  moveTo(centreOf(column("todo")->header()) + QPoint(0, 300));  // below the panel, still the column
  EXPECT_TRUE(column("todo")->isCardDragOver());
  // The column accepts the drag although no slot is chosen. Releasing in this state means "at the
  // end", which turns A, B into B, A.
  EXPECT_FALSE(column("todo")->dropIndex().has_value());
  releaseAt(centreOf(column("todo")->header()) + QPoint(0, 300));
  EXPECT_THAT(idsInColumn("todo"), ElementsAre("B", "A"));

  // An empty column still offers slot 0, so a card can be aimed at it like at any other.
  dragCardOntoSlot("B", "todo", "done", 0);
  EXPECT_THAT(idsInColumn("done"), ElementsAre("B"));
}

TEST_F(TasksPageTest, ColumnsMoveRightOfTheColumnTheyAreDroppedOnAndNeverBesideThemselves) {
  container.notifier(selectedBoardIdProvider).set("b");
  openPage();
  ColumnHeader* header = column("done")->header();
  pressAndLift(header->grip(), header->grip()->rect().center());
  // Lifting a column by its grip brings in the leading target and pushes the columns 30 pixels to
  // the right; both are undone after the release.
  EXPECT_EQ(board()->draggedColumnId(), "done");
  ASSERT_NE(board()->leadingTarget(), nullptr);
  EXPECT_EQ(column("todo")->mapTo(board(), QPoint()).x(), 80 + 30);  // room for the leading gap

  moveTo(centreOf(column("doing")));
  EXPECT_FALSE(board()->isGapOpen(1));  // right of B
  moveTo(centreOf(column("done")));
  EXPECT_FALSE(board()->isGapOpen(2));  // right of C
  moveTo(centreOf(column("todo")));
  EXPECT_TRUE(board()->isGapOpen(0));
  testing::saveScreenshot(window, "tasks_page_column_gap");
  releaseAt(centreOf(column("todo")));
  EXPECT_THAT(storedColumnOrder(), ElementsAre("todo", "done", "doing"));
  EXPECT_EQ(board()->leadingTarget(), nullptr);
  EXPECT_EQ(column("todo")->mapTo(board(), QPoint()).x(), 80);

  // The first column is not taken by the leading gap.
  header = column("todo")->header();
  pressAndLift(header->grip(), header->grip()->rect().center());
  ASSERT_NE(board()->leadingTarget(), nullptr);
  const QPoint leading = centreOf(board()->leadingTarget());
  moveTo(leading);
  // For the column that is already first, the leading target exists but chooses no gap, so a
  // release there leaves the stored order as it was.
  EXPECT_FALSE(board()->columnGapIndex().has_value());
  releaseAt(leading);
  EXPECT_THAT(storedColumnOrder(), ElementsAre("todo", "done", "doing"));
}

TEST_F(TasksPageTest, PasteGoesOnlyToAColumnOfTheShownBoardAndCopyAndDuplicateNeedAHoveredCard) {
  boardsBox().put(testing::boardWithColumns("b2", {"x", "y"}));
  // The board was put straight into the store, past the provider, which therefore has to read the
  // boards again before "b2" can be selected.
  container.notifier(boardsProvider).reloadBoards();
  storeCard(testing::card("K", "b2", "x", 1));
  container.notifier(selectedBoardIdProvider).set("b2");
  openPage();

  container.notifier(hoveredCardProvider).set(std::nullopt);  // the pointer over no card
  page->setFocus();
  sendKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(currentToast(page), nullptr);
  EXPECT_FALSE(container.read(cardClipboardProvider).has_value());

  // Two separate hovers are needed: the column becomes the paste target, and the card becomes what
  // Ctrl+C copies.
  enter(column("x"));
  enter(column("x")->cardOf("K"));
  page->setFocus();
  sendKey(Qt::Key_C, Qt::ControlModifier);
  ASSERT_NE(currentToast(page), nullptr);
  EXPECT_EQ(currentToast(page)->text(), "Card copied");
  EXPECT_EQ(currentToast(page)->durationMs(), 1000);
  container.notifier(hoveredCardProvider).set(std::nullopt);

  container.notifier(selectedBoardIdProvider).set("b");  // the paste target still names "x"
  settle();
  // The number of cards across all boards is compared, so a paste that ended up in the hidden
  // board "b2" would be noticed as well.
  const std::size_t before = tasksBox().values().size();
  sendKey(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(tasksBox().values().size(), before);

  enter(column("doing"));
  sendKey(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(idsInColumn("doing").size(), 1u);
  // Looked up through the column because the copy has an id of its own, not known beforehand. It
  // must take the board it was pasted into, "b", and keep the title of the card from "b2".
  const Task copy = *tasksBox().get(idsInColumn("doing").front());
  EXPECT_EQ(copy.boardId(), "b");
  EXPECT_EQ(copy.title(), "K");

  enter(column("doing")->cardOf(copy.id()));
  page->setFocus();
  sendKey(Qt::Key_D, Qt::ControlModifier);
  // Auto-repeats are ignored: one real press and two repeats turn one card into two. If the
  // repeats counted, there would be four.
  sendKey(Qt::Key_D, Qt::ControlModifier, true);
  sendKey(Qt::Key_D, Qt::ControlModifier, true);
  EXPECT_EQ(idsInColumn("doing").size(), 2u);
}

class NewBoardDialogTest : public testing::CardViewTest {
 protected:
  std::vector<std::string> boardNames() const {
    std::vector<std::string> names;
    for (const Board& board : boardsBox().values()) names.push_back(board.name());
    return names;
  }
  // The window is shown first because the dialog opens inside it. The result is null if no dialog
  // of this type is open, so callers assert on it before use.
  NewBoardDialog* open(std::optional<std::string> name = std::nullopt) {
    show();
    showNewBoardDialog(&window, container, std::move(name));
    settle();
    return openDialog<NewBoardDialog>();
  }
};

TEST_F(NewBoardDialogTest, EnterWithABlankNameDoesNothingAndATrimmedNameGetsTheKanbanColumns) {
  NewBoardDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  testing::saveScreenshot(window, "new_board_dialog_dunkel");
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  dialog->nameField()->setText("   ");
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  // The one board is the fixture's own. Neither the empty name nor the one of three spaces may add
  // another, and the dialog has to stay open for a new try.
  EXPECT_EQ(boardsBox().values().size(), 1u);
  EXPECT_NE(openDialog<NewBoardDialog>(), nullptr);

  dialog->nameField()->setText("  Launch  ");
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  settle();
  // Qt holds back deletions requested with deleteLater() until they are delivered; forcing them
  // here makes sure a closed dialog is no longer found below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(openDialog<NewBoardDialog>(), nullptr);
  std::optional<Board> created;
  for (const Board& board : boardsBox().values()) {
    // Searching for "Launch" without the typed spaces also proves the trimming.
    if (board.name() == "Launch") created = board;
  }
  ASSERT_TRUE(created.has_value());
  std::vector<std::string> names;
  for (const BoardColumn& column : created->columns()) names.push_back(column.name());
  EXPECT_THAT(names, ElementsAre("todo", "in Progress", "done"));
  EXPECT_FALSE(created->folderId().has_value());
  // Creating a board does not select it; the template test further down selects its board by hand
  // for that reason.
  EXPECT_NE(container.read(selectedBoardIdProvider), std::optional<std::string>(created->id()));
}

TEST_F(TasksPageTest, TitlesTypedWithEnterBetweenBecomeCardsOneAfterAnother) {
  storeCard(testing::card("A", "b", "todo", 1));
  container.notifier(selectedBoardIdProvider).set("b");
  openPage();
  enter(column("todo")->header());
  settle();
  QTest::mouseClick(column("todo")->header()->addButton(), Qt::LeftButton);
  settle();
  for (const char* title : {"First", "Second"}) {
    // Field and line edit are fetched afresh in each round, so the test does not depend on the
    // same widget surviving Enter. What matters is that a focused field is there again.
    ASSERT_NE(column("todo")->newTaskField(), nullptr) << title;
    QLineEdit* edit = column("todo")->newTaskField()->lineEdit();
    ASSERT_TRUE(edit->hasFocus()) << title;
    // Typed into the window, as the keyboard does: each key reaches whatever has the focus.
    for (const char* key = title; *key != '\0'; ++key) QTest::keyClick(window.windowHandle(), *key);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    settle();
  }
  std::vector<std::string> titles;
  for (const std::string& id : idsInColumn("todo")) titles.push_back(tasksBox().get(id)->title());
  EXPECT_THAT(titles, ElementsAre("A", "First", "Second"));
  // Enter on the last title leaves the field open and focused too, ready for another card.
  ASSERT_NE(column("todo")->newTaskField(), nullptr);
  EXPECT_TRUE(column("todo")->newTaskField()->lineEdit()->hasFocus());
}

// Each template of the dialog, made on the page: its done list, the header's "+" staying under
// the pointer as the hover brings in the menu dots, and a card dragged into the done list.
TEST_F(TasksPageTest, EveryTemplateStartsWithItsDoneListAndACardDraggedThereIsCompleted) {
  // Maps a template to the name of its done list, or to nothing if it has none. The lookup below
  // uses at(), which throws for an unknown name, so a new template needs an entry here.
  const std::map<std::string, std::optional<std::string>> doneListOf{
      {"kanban", "done"}, {"simple", "done"}, {"sprint", "done"},
      {"content", std::nullopt}, {"bugs", std::nullopt}, {"empty", std::nullopt}};
  openPage();
  for (std::size_t i = 0; i < boardTemplates().size(); ++i) {
    // The board is named after its template, which lets it be found again in the store. The same
    // index picks the chip, so the chips have to follow the order of boardTemplates().
    const std::string name = boardTemplates()[i].name;
    showNewBoardDialog(&window, container, name);
    settle();
    auto* dialog = window.findChild<NewBoardDialog*>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->chips()[i], Qt::LeftButton);
    dialog->createButton()->click();
    settle();
    // The old dialog must be really gone before the next round, or findChild() could return it
    // instead of the new one.
    closeDialogs();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::optional<Board> made;
    for (const Board& stored : boardsBox().values()) {
      if (stored.name() == name) made = stored;
    }
    ASSERT_TRUE(made.has_value()) << name;
    // The function returns a column id, which is turned into a name here so that it can be
    // compared with the table.
    const std::optional<std::string> done = doneColumnIdOf(*made);
    std::optional<std::string> doneName;
    for (const BoardColumn& c : made->columns()) {
      if (done && c.id() == *done) doneName = c.name();
    }
    EXPECT_EQ(doneName, doneListOf.at(name)) << name;
    // The remaining templates are checked for their done list alone; hovering and dragging are
    // tried on the kanban board.
    if (name != "kanban") continue;

    // This card makes the first column non-empty, which leaves the others as the empty ones whose
    // headers are hovered below.
    storeCard(testing::card("K1", made->id(), made->columns().front().id(), 1));
    container.notifier(selectedBoardIdProvider).set(made->id());
    settle();
    for (const BoardColumn& c : made->columns()) {
      ColumnHeader* header = column(c.id())->header();
      const bool empty = c.id() != made->columns().front().id();
      if (!empty) continue;
      // "+" of an empty column shows before the hover; the pointer goes there.
      ASSERT_TRUE(header->addButton()->isVisible()) << c.name();
      // The button's rectangle in the window before the hover. Once the menu button has appeared,
      // position and size must be exactly the same, or a click aimed at "+" would hit something
      // else.
      const QRect plus(header->addButton()->mapTo(&window, QPoint()), header->addButton()->size());
      QTest::mouseMove(&window, plus.center());
      settle();
      enter(header);
      settle();
      ASSERT_TRUE(header->menuButton()->isVisible()) << c.name();
      EXPECT_EQ(QRect(header->addButton()->mapTo(&window, QPoint()), header->addButton()->size()), plus) << c.name();
      EXPECT_TRUE(plus.contains(centreOf(header->addButton()))) << c.name();
      // Ends the simulated hover, so that the next header is measured without one still active
      // here.
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(header, &leave);
    }
    dragCardOntoSlot("K1", made->columns().front().id(), *done, 0);
    // Read from the store after the drop: the move into the done list must itself have set the
    // completion time, since the test does not set it.
    const std::optional<Task> moved = tasksBox().get("K1");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->columnId(), *done);
    EXPECT_TRUE(moved->completedAt().has_value());
  }
}

TEST_F(NewBoardDialogTest, TheEmptyTemplateShowsItsHintAndMakesABoardWithoutColumns) {
  // The theme is switched apart from this test's window and container, so the last line puts
  // "dunkel" back for the tests that follow.
  testing::useBundledTheme("hell");
  NewBoardDialog* dialog = open("from search");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameField()->text(), "from search");
  EXPECT_EQ(dialog->panelRect().width(), 420);
  // The empty template is the last chip, which the preview text confirms before the board is
  // created.
  QTest::mouseClick(dialog->chips().back(), Qt::LeftButton);
  settle();
  EXPECT_EQ(dialog->previewText(), QString::fromUtf8("no columns \u2013 add them on the board"));
  testing::saveScreenshot(window, "new_board_dialog_hell");
  dialog->createButton()->click();
  // The store is read right after the click, without settling, so the board has to be saved within
  // the click itself.
  std::optional<Board> created;
  for (const Board& board : boardsBox().values()) {
    if (board.name() == "from search") created = board;
  }
  ASSERT_TRUE(created.has_value());
  EXPECT_TRUE(created->columns().empty());
  testing::useBundledTheme("dunkel");
}

}  // namespace
}  // namespace velmora

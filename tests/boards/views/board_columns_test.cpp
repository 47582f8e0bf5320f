#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/api/api_request.h"
#include "app/api/api_router.h"
#include "app/api/build_api_router.h"
#include "app/boards/views/board_view.h"
#include "app/boards/views/column_header.h"
#include "app/boards/views/column_view.h"
#include "app/boards/views/task_card.h"
#include "app/boards/views/tasks_page.h"
#include "app/data/providers/selection_providers.h"
#include "app/ui/drag/window_drag.h"
#include "tests/boards/views/card_view_test.h"
#include "tests/support/route_request.h"

namespace velmora {
namespace {

std::string numberedCard(int i) {
  char id[16];
  std::snprintf(id, sizeof id, "c%04d", i);
  return id;
}

// The tasks page on long columns: "todo" holds `todo` cards c0000, c0001, ... in that order,
// "doing" the next `doing` ones.
class BoardColumnsTest : public testing::CardViewTest {
 protected:
  void SetUp() override {
    CardViewTest::SetUp();
    window.resize(1200, 700);
  }

  void fill(int todo, int doing) {
    std::vector<Task> cards;
    for (int i = 0; i < todo + doing; ++i) {
      cards.push_back(testing::card(numberedCard(i), "b", i < todo ? "todo" : "doing", i < todo ? i + 1 : i - todo + 1));
    }
    tasksBox().putAll(cards);
    container.notifier(tasksProvider).reloadTasks();
  }
  void openPage() {
    container.notifier(selectedBoardIdProvider).set("b");
    page = new TasksPage(container, &window);
    page->setGeometry(window.rect());
  }
  ColumnView* column(const std::string& id) const {
    return page->boardView() ? page->boardView()->columnView(id) : nullptr;
  }
  static QScrollBar* verticalBarOf(ColumnView* view) {
    auto* scroll = qobject_cast<QScrollArea*>(view->listArea()->parentWidget()->parentWidget());
    return scroll ? scroll->verticalScrollBar() : nullptr;
  }
  TaskListNotifier& tasks() { return container.notifier(tasksProvider); }
  // A whole frame of the window, every widget painted.
  void paint() {
    QApplication::processEvents();
    (void)window.grab();
  }

  // What the column shows agrees with the task list: the cards in drawn order, each widget
  // with its card's current record, and in the viewport the widgets follow one another with
  // one closed slot between them and no gap.
  void expectColumnAgrees(const std::string& columnId) {
    ColumnView* view = column(columnId);
    ASSERT_NE(view, nullptr);
    std::vector<Task> expected;
    for (const Task& task : tasks().state()) {
      if (task.boardId() == "b" && task.columnId() == columnId) expected.push_back(task);
    }
    std::stable_sort(expected.begin(), expected.end(), [](const Task& a, const Task& b) { return a.order() < b.order(); });
    std::vector<std::string> expectedIds, shownIds;
    for (const Task& task : expected) expectedIds.push_back(task.id());
    for (const ColumnCard& card : view->cards()) shownIds.push_back(card.id());
    ASSERT_EQ(shownIds, expectedIds) << columnId;

    const QWidget* list = view->listArea();
    const QRect viewport(QPoint(0, -list->y()), list->parentWidget()->size());
    const TaskCard* above = nullptr;
    for (const Task& task : expected) {
      TaskCard* card = view->cardOf(task.id());
      if (card) {
        EXPECT_EQ(card->task().title(), task.title()) << task.id();
      }
      if (!card || !card->isVisible() || !viewport.intersects(card->geometry())) {
        EXPECT_TRUE(above == nullptr || !card || !viewport.intersects(card->geometry())) << task.id();
        if (above) break;
        continue;
      }
      if (above) {
        EXPECT_EQ(card->y(), above->geometry().bottom() + 1 + 12) << task.id();
      }
      above = card;
    }
  }

  TasksPage* page = nullptr;
};

TEST_F(BoardColumnsTest, ALongColumnMakesCardsForItsViewportAsItScrollsAndAChangeTouchesOnlyItsCard) {
  fill(800, 0);
  openPage();
  show();
  settle();
  ColumnView* todo = column("todo");
  ASSERT_NE(todo, nullptr);
  ASSERT_EQ(todo->cards().size(), 800u);
  EXPECT_NE(todo->cardOf("c0000"), nullptr);
  EXPECT_EQ(todo->cardOf("c0799"), nullptr);
  const std::size_t made = todo->cardWidgetCount();
  EXPECT_GT(made, 5u);
  EXPECT_LT(made, 60u);
  expectColumnAgrees("todo");

  // Page by page to the end: the cards follow, their number stays bounded, and no gap opens.
  QScrollBar* bar = verticalBarOf(todo);
  ASSERT_NE(bar, nullptr);
  for (int pages = 0; bar->value() < bar->maximum() && pages < 1000; ++pages) {
    bar->setValue(bar->value() + bar->pageStep());
    settle();
    if (pages % 20 == 0) expectColumnAgrees("todo");
  }
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_NE(todo->cardOf("c0799"), nullptr);
  EXPECT_EQ(todo->cardOf("c0000"), nullptr);
  EXPECT_LT(todo->cardWidgetCount(), 60u);
  expectColumnAgrees("todo");

  // A change far off screen makes no widget; one on screen keeps the widget it had.
  TaskCard* last = todo->cardOf("c0799");
  tasks().updateTask(tasksBox().get("c0001")->copyWith({.title = std::string("renamed far away")}));
  tasks().updateTask(tasksBox().get("c0799")->copyWith({.title = std::string("renamed here")}));
  settle();
  EXPECT_EQ(todo->cardOf("c0001"), nullptr);
  EXPECT_EQ(todo->cardOf("c0799"), last);
  EXPECT_EQ(last->task().title(), "renamed here");
  // A drop at the top writes the one card.
  tasks().moveTask("c0798", "todo", 0);
  settle();
  EXPECT_EQ(todo->cards().front().id(), "c0798");
  EXPECT_EQ(tasksBox().get("c0000")->order(), 1);
  expectColumnAgrees("todo");
}

// A list's name being typed keeps its text, selection and focus while team members change the
// board around it (cards in that list, another list renamed, a list added), and Enter stores
// what was typed.
TEST_F(BoardColumnsTest, AListNameBeingTypedKeepsItsTextSelectionAndFocusThroughChangesOfTheBoard) {
  fill(30, 5);
  openPage();
  show();
  settle();
  QApplication::setActiveWindow(&window);
  ColumnHeader* header = column("todo")->header();
  header->startRename();
  settle();
  QLineEdit* field = header->renameField();
  field->setText(QStringLiteral("Next up"));
  field->setSelection(5, 2);  // "up"
  ASSERT_EQ(QApplication::focusWidget(), field);

  tasks().createTask("b", "todo", "Theirs in the list");
  tasks().updateTask(tasksBox().get("c0002")->copyWith({.title = std::string("changed by a teammate")}));
  container.notifier(boardsProvider).renameColumn("b", "doing", "In progress");
  container.notifier(boardsProvider).addColumn("b", "Later");
  paint();
  settle();

  ASSERT_EQ(column("todo")->header(), header) << "the header being typed in was made again";
  EXPECT_EQ(field->text(), QStringLiteral("Next up"));
  EXPECT_EQ(field->selectedText(), QStringLiteral("up"));
  EXPECT_EQ(QApplication::focusWidget(), field);
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, QStringLiteral(" soon"));
  QTest::keyClick(field, Qt::Key_Return);
  settle();
  std::vector<BoardColumn> columns;
  for (const Board& board : container.read(boardsProvider)) {
    if (board.id() == "b") columns = board.columns();
  }
  std::map<std::string, std::string> names;
  for (const BoardColumn& each : columns) names[each.id()] = each.name();
  EXPECT_EQ(names["todo"], "Next up soon");
  EXPECT_EQ(names["doing"], "In progress");
  EXPECT_EQ(columns.size(), 4u);
}

// The board follows deletes and changes of its cards at any moment: before its first frame,
// between its first frames, while a card is dragged and after, through the holders and the
// local API, with a paint after every step.
TEST_F(BoardColumnsTest, TheBoardSurvivesItsCardsBeingChangedAndDeletedAtAnyMoment) {
  fill(400, 60);
  ApiRouter router;
  buildApiRouter(router, container);
  auto call = [&](const QByteArray& method, const QByteArray& path, const QByteArray& body = {}) {
    return testing::routeRequest(router, method, path, body);
  };

  openPage();
  // Before the first frame.
  tasks().deleteTask("c0000");
  tasks().updateTask(tasksBox().get("c0001")->copyWith({.title = std::string("changed before the frame")}));
  show();
  // Between the first frames: each step is followed by one turn of the event loop and a paint.
  int step = 0;
  auto everyStep = [&] {
    ++step;
    paint();
  };
  for (int i = 2; i < 40; i += 3) {
    tasks().deleteTask(numberedCard(i));
    everyStep();
    tasks().updateTask(tasksBox().get(numberedCard(i + 1))->copyWith({.title = "changed " + std::to_string(step)}));
    everyStep();
    tasks().moveTask(numberedCard(i + 2), "doing", 0);
    everyStep();
  }
  tasks().toggleComplete("c0041");
  everyStep();
  ASSERT_TRUE(call("POST", "/boards/b/tasks", R"({"title":"from the API","columnId":"todo"})").has_value());
  everyStep();
  tasks().deleteColumnTasks("b", "doing");
  everyStep();
  settle();
  expectColumnAgrees("todo");
  expectColumnAgrees("doing");

  // While a card is dragged, its record goes: the drag ends with it, nothing is dropped.
  ColumnView* todo = column("todo");
  const std::string draggedId = todo->cards().at(2).id();
  TaskCard* dragged = todo->cardOf(draggedId);
  ASSERT_NE(dragged, nullptr);
  QTest::mousePress(dragged, Qt::LeftButton, {}, QPoint(40, 12));
  QTest::mouseMove(dragged, QPoint(46, 12));
  ASSERT_NE(WindowDrag::current(), nullptr);
  QTest::mouseMove(&window, todo->mapTo(&window, QPoint(100, 300)));
  paint();
  tasks().deleteTask(draggedId);
  paint();
  settle();
  EXPECT_EQ(WindowDrag::current(), nullptr);
  EXPECT_EQ(todo->cardOf(draggedId), nullptr);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, todo->mapTo(&window, QPoint(100, 300)));
  paint();

  // A card hovered and scrolled to, then deleted with its neighbours while the column scrolls.
  QScrollBar* bar = verticalBarOf(todo);
  ASSERT_NE(bar, nullptr);
  for (int i = 60; i < 300; i += 7) {
    bar->setValue(bar->value() + bar->pageStep() / 2);
    tasks().deleteTask(numberedCard(i));
    paint();
  }
  // A full reload in between, as a sync pass gives.
  tasksBox().remove(numberedCard(301));
  tasks().reloadTasks();
  paint();
  settle();
  expectColumnAgrees("todo");

  // The board itself goes through the API while it is on screen.
  ASSERT_TRUE(call("DELETE", "/boards/b").has_value());
  paint();
  settle();
  EXPECT_TRUE(page->boardView() == nullptr || page->boardView()->board().id() != "b");
  paint();
}

}  // namespace
}  // namespace velmora

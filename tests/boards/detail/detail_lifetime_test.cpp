// The task detail dialog while its card and the cards beside it are deleted and changed through
// the list holder, as a sync pass or the local API does, from before its first frame on.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include "app/boards/detail/views/checklist_view.h"
#include "app/boards/detail/views/task_detail_dialog.h"
#include "app/ui/widgets/toast.h"
#include "tests/boards/detail/detail_fixture.h"

namespace velmora {
namespace {

class DetailLifetimeTest : public testing::DetailViewTest {
 protected:
  static std::string idOf(int i) { return "n" + std::to_string(i); }

  void paintNow() {
    for (TaskDetailDialog* dialog : window.findChildren<TaskDetailDialog*>()) {
      if (dialog->isVisible()) dialog->repaint();
    }
  }
  // Deletes every third card of [from, to), and changes the others and the open card itself:
  // title, checklists, comments, labels and priority, so every section is made again.
  void churn(int from, int to) {
    TaskListNotifier& tasks = container.notifier(tasksProvider);
    for (int i = from; i < to; ++i) {
      if (i % 3 == 0) {
        tasks.deleteTask(idOf(i));
      } else {
        tasks.createTask("b", i % 2 ? "todo" : "done", "Card " + std::to_string(i));
      }
      if (const std::optional<Task> open = find(kTaskId); open && i % 5 == 0) {
        std::vector<Checklist> lists;
        for (int k = 0; k < i % 4; ++k) {
          lists.push_back(Checklist({
              .id = "c" + std::to_string(k), .title = "List " + std::to_string(i),
              .items = {ChecklistItem({.id = "i" + std::to_string(i), .title = "Item", .isCompleted = i % 2 == 0})}}));
        }
        tasks.updateTask(open->copyWith({.priority = i % 2 ? "high" : "medium",
                                         .tags = std::vector<std::string>{"missing"},
                                         .checklists = std::move(lists)}));
      }
      if (i % 7 == 0) paintNow();
    }
    paintNow();
  }
  std::optional<Task> find(const std::string& id) {
    for (const Task& task : container.read(tasksProvider)) {
      if (task.id() == id) return task;
    }
    return std::nullopt;
  }
};

TEST_F(DetailLifetimeTest, TheDialogFollowsChangesAtAnyMomentAndClosesWithAWordWhenItsCardGoes) {
  for (int i = 0; i < 200; ++i) tasksBox().put(testing::card(idOf(i), "b", i % 2 ? "todo" : "done", i));
  tasksBox().put(testing::card("t2", "b", "todo"));
  container.notifier(tasksProvider).reloadTasks();
  window.resize(1000, 700);
  window.show();

  // Before its first frame.
  QPointer<TaskDetailDialog> dialog = new TaskDetailDialog(container, kTaskId, &window);
  dialog->setWindowFlag(Qt::Window);
  dialog->show();
  churn(0, 40);
  // During the first frames, with the title being typed.
  QApplication::processEvents();
  dialog->startTitleEditing();
  churn(40, 80);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_NE(dialog->titleField(), nullptr);
  // After them, with a second dialog whose card stays and whose title is typed into.
  QPointer<TaskDetailDialog> other = new TaskDetailDialog(container, "t2", &window);
  other->setWindowFlag(Qt::Window);
  other->show();
  QApplication::processEvents();
  other->startTitleEditing();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  other->titleField()->setFocus();
  other->titleField()->selectAll();
  QTest::keyClicks(other->titleField(), "t2 typed");
  churn(80, 200);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();

  container.notifier(tasksProvider).deleteTask(kTaskId);
  paintNow();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(!dialog || !dialog->isVisible()) << "the dialog of the deleted card closes";
  ASSERT_NE(currentToast(&window), nullptr);
  EXPECT_EQ(currentToast(&window)->text(), "This card was deleted");
  EXPECT_FALSE(find(kTaskId)) << "closing does not bring it back";

  ASSERT_TRUE(other && other->isVisible());
  ASSERT_NE(other->titleField(), nullptr);
  EXPECT_EQ(other->titleField()->text(), "t2 typed");
  QTest::keyClick(other->titleField(), Qt::Key_Return);
  ASSERT_TRUE(find("t2"));
  EXPECT_EQ(find("t2")->title(), "t2 typed");
  delete other;
  delete dialog;
}

}  // namespace
}  // namespace velmora

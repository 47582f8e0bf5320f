#include "app/boards/views/new_task_field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

#include "tests/boards/views/card_view_test.h"

namespace velmora {
namespace {

class NewTaskFieldTest : public testing::CardViewTest {
 protected:
  void SetUp() override {
    CardViewTest::SetUp();
    storeCard(testing::card("old", "b", "todo", 5));
    elsewhere = new QLineEdit(&window);
    elsewhere->setGeometry(20, 200, 200, 30);
    show();
  }
  // The column opens a new field each time its add button is pressed.
  void openField() {
    closings = 0;
    field = new NewTaskField(container, "b", "todo", [this] {
      ++closings;
      field->deleteLater();
    }, &window);
    field->setGeometry(20, 20, 250, field->sizeHint().height());
    field->show();
  }
  std::vector<Task> todoCards() const {
    std::vector<Task> cards;
    for (const Task& task : tasksBox().values()) {
      if (task.columnId() == "todo" && task.id() != "old") cards.push_back(task);
    }
    return cards;
  }

  QLineEdit* elsewhere;
  QPointer<NewTaskField> field;
  int closings = 0;
};

TEST_F(NewTaskFieldTest, ShowsWithTheFocusInItsField) {
  openField();
  EXPECT_TRUE(field->lineEdit()->hasFocus());
  QTest::keyClicks(field->lineEdit(), "Buy milk");
  testing::saveScreenshot(*field, "new_task_field");
}

TEST_F(NewTaskFieldTest, EachWayOfLeavingCreatesAtMostOneCardAndClosesOnce) {
  struct Case {
    const char* typed;
    const char* how;
    std::size_t cards;
  };
  // Enter submits and keeps the field open; the Escape after it closes the field.
  const Case cases[] = {
      {"Buy milk", "escape", 0},         {"Buy milk", "click elsewhere", 1}, {"", "enter", 0},
      {"  Buy milk ", "enter", 1},       {"   ", "click elsewhere", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " + " + c.how);
    for (const Task& task : todoCards()) tasksBox().remove(task.id());
    openField();
    QTest::keyClicks(field->lineEdit(), c.typed);
    const std::string how = c.how;
    if (how == "escape") QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
    if (how == "enter") {
      QTest::keyClick(field->lineEdit(), Qt::Key_Return);
      QApplication::processEvents();
      EXPECT_EQ(closings, 0);
      EXPECT_TRUE(field->lineEdit()->hasFocus());
      EXPECT_TRUE(field->lineEdit()->text().isEmpty());
      QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
    }
    if (how == "click elsewhere") QTest::mouseClick(elsewhere, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(closings, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(field);

    const std::vector<Task> created = todoCards();
    ASSERT_EQ(created.size(), c.cards);
    if (!created.empty()) {
      EXPECT_EQ(created[0].title(), "Buy milk");
      EXPECT_EQ(created[0].order(), 6);  // last in the column
    }
  }
}

}  // namespace
}  // namespace velmora

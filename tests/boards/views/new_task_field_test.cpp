/*
 * Tests the field that adds cards to a column: what Enter, Escape and losing the focus do with the
 * typed title, and what happens when the disk has no room. Each openField call makes a new field
 * whose close callback counts the call and schedules its deletion, as a column would. The tests
 * then compare the number of closings, the life of the field and the stored cards. The card "old"
 * is in the column from the start, so that the order given to a new card can be checked.
 */
#include "app/boards/views/new_task_field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

#include "app/ui/widgets/toast.h"
#include "app/ui/widgets/user_write.h"
#include "tests/boards/views/card_view_test.h"
#include "tests/support/full_disk.h"

namespace velmora {
namespace {

class NewTaskFieldTest : public testing::CardViewTest {
 protected:
  void SetUp() override {
    CardViewTest::SetUp();
    // Order 5 is the highest in the column, which is why a new card is expected at 6.
    storeCard(testing::card("old", "b", "todo", 5));
    // A second widget that can take the focus, so the field can lose it by a click or by setFocus.
    elsewhere = new QLineEdit(&window);
    elsewhere->setGeometry(20, 200, 200, 30);
    show();
  }
  // The column opens a new field each time its add button is pressed.
  void openField() {
    closings = 0;
    // The callback can run inside one of the field's own event handlers, so the field is deleted
    // later and not on the spot.
    field = new NewTaskField(container, "b", "todo", [this] {
      ++closings;
      field->deleteLater();
    }, &window);
    field->setGeometry(20, 20, 250, field->sizeHint().height());
    field->show();
  }
  // Reads the stored cards of the column and leaves out the one from SetUp. It returns copies, so
  // a caller may remove cards from the box while looping over the result.
  std::vector<Task> todoCards() const {
    std::vector<Task> cards;
    for (const Task& task : tasksBox().values()) {
      if (task.columnId() == "todo" && task.id() != "old") cards.push_back(task);
    }
    return cards;
  }

  QLineEdit* elsewhere;
  // Turns null when the field is destroyed, which lets a test tell a closed field from an open
  // one.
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
    // Clears the card of the case before, so the counts start at 0 and a new card gets order 6
    // again.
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
    // deleteLater takes effect only here, as the test runs no event loop; the QPointer is null
    // after this.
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

// On a full disk the card is not stored: the window says so and why, and the typed title stays
// in the open field, by Enter and by a click elsewhere alike, to be stored once there is room.
TEST_F(NewTaskFieldTest, ACardTheDiskRefusesIsToldInTheWindowAndItsTitleStays) {
  openField();
  QTest::keyClicks(field->lineEdit(), "Buy milk");
  {
    // The disk counts as full only until the end of this block. The write after it has room again.
    const testing::FullDisk full(tasksBox().box().file().path());
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    ASSERT_NE(notSavedToast(field), nullptr);
    EXPECT_EQ(notSavedToast(field)->text(), "The card could not be saved. The disk is full.");
    EXPECT_EQ(field->lineEdit()->text(), "Buy milk");

    // Losing the focus with text in the field normally stores the card and closes. While the write
    // fails it must do neither.
    elsewhere->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(field);
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(field->lineEdit()->text(), "Buy milk");
  }
  EXPECT_TRUE(todoCards().empty());
  field->lineEdit()->setFocus();
  QTest::keyClick(field->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(todoCards().size(), 1u);
  EXPECT_EQ(todoCards().front().title(), "Buy milk");
  EXPECT_EQ(field->lineEdit()->text(), "");
}

}  // namespace
}  // namespace velmora

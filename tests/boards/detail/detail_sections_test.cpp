/*
 * Shows the deadline, priority and description sections one at a time in the fixture's window and
 * checks both what they display and what they store. Most tests change the card with store() or a
 * click, then read the card back through task() and the section through its accessors, expecting
 * both to agree at once. The day picker blocks in its own loop, so the answer to it has to be
 * scheduled before it is opened. The description section keeps neither its editing flag nor its
 * draft, so DescriptionHost holds them and replaces the section whenever the flag or the card
 * changes.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QTimer>

#include "app/boards/detail/views/deadline_picker.h"
#include "app/boards/detail/views/deadline_section.h"
#include "app/boards/detail/views/description_section.h"
#include "app/boards/detail/views/detail_icon_button.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/detail_section_header.h"
#include "app/boards/detail/views/growing_text_edit.h"
#include "app/boards/detail/views/priority_section.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/text_link_button.h"
#include "tests/boards/detail/detail_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using DetailSectionsTest = testing::DetailViewTest;

// Runs `act` on the day picker once it is open (the picker's own loop runs meanwhile).
void whenPickerOpens(std::function<void(QDialog&, QCalendarWidget&)> act) {
  // The timer must be started before the picker opens, because the call that opens it does not
  // return until it closes. `act` is captured by copy, as this function has returned by the time
  // it runs, and it has to close the dialog or the test hangs.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // ASSERT returns from this lambda alone; the test body goes on to its own checks.
    ASSERT_NE(dialog, nullptr);
    act(*dialog, *dialog->findChild<QCalendarWidget*>());
  });
}

TEST_F(DetailSectionsTest, DeadlineOfYesterdayIsOverdueButNotTodayOrWhenCompleted) {
  store(task().copyWith({.deadline = day(3, 9)}));
  auto* section = show(new DeadlineSection(container, task()));
  EXPECT_TRUE(section->isShownOverdue());
  EXPECT_TRUE(section->showsOverdueText());
  EXPECT_EQ(section->dateText(), "03/09/2026");
  const QImage overdue = QImage(testing::saveScreenshot(window, "detail-deadline-overdue"));
  // The middle of the box's top edge, mapped to the window because the screenshot shows the whole
  // window. Widget coordinates are logical, so the lookup scales them by the image's pixel ratio.
  const QPoint border = section->dateBox()->mapTo(&window, QPoint(section->dateBox()->width() / 2, 0));
  EXPECT_EQ(overdue.pixelColor(border * overdue.devicePixelRatio()), kAlertRed);

  store(task().copyWith({.deadline = day(3, 10)}));
  EXPECT_FALSE(section->isShownOverdue());
  EXPECT_FALSE(section->showsOverdueText());
  // Here the box is grabbed alone, so y 0 of the image is already its top border and no mapping is
  // needed.
  const QImage today = section->dateBox()->grab().toImage();
  EXPECT_NE(today.pixelColor(QPoint(today.width() / 2, 0) * today.devicePixelRatio()), kAlertRed);

  // The same past day as in the first case; the completion time alone takes the overdue state
  // away.
  store(task().copyWith({.deadline = day(3, 9), .completedAt = day(3, 9)}));
  EXPECT_FALSE(section->isShownOverdue());

  QTest::mouseClick(section->header()->removeButton(), Qt::LeftButton);
  EXPECT_EQ(task().deadline(), std::nullopt);
}

TEST_F(DetailSectionsTest, PickerStoresThePickedDayAtMidnightAndNothingWhenDismissed) {
  // A deadline past the last day the picker offers. The calendar opens on 2035-01-01 instead, and
  // Escape must leave 2040 stored, so the limited day may not be written back.
  store(task().copyWith({.deadline = day(6, 1, 2040)}));
  auto* section = show(new DeadlineSection(container, task()));
  QDate shownDay;
  whenPickerOpens([&](QDialog& dialog, QCalendarWidget& calendar) {
    shownDay = calendar.selectedDate();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  QTest::mouseClick(section->dateBox(), Qt::LeftButton);
  EXPECT_EQ(shownDay, QDate(2035, 1, 1));
  EXPECT_EQ(task().deadline(), day(6, 1, 2040));

  whenPickerOpens([](QDialog&, QCalendarWidget& calendar) {
    // Selecting a day does not finish the picker. A calendar emits activated on Enter or a double
    // click, so the signal is emitted by hand to confirm April 2.
    calendar.setSelectedDate(QDate(2026, 4, 2));
    emit calendar.activated(calendar.selectedDate());
  });
  pickTaskDeadline(container, task(), section);
  EXPECT_EQ(task().deadline(), day(4, 2));
  EXPECT_EQ(section->dateText(), "04/02/2026");
}

TEST_F(DetailSectionsTest, PrioritySelectsTheExactValueAndAClickAlwaysStores) {
  store(task().copyWith({.priority = "high"}));
  auto* section = show(new PrioritySection(container, task()));
  EXPECT_EQ(section->selectedValue(), "high");
  const QImage row = QImage(testing::saveScreenshot(window, "detail-priority"));
  // Segment 2 is "high" and segment 0 is "low"; the selected one is recognised by its red top
  // border.
  const QPoint high = section->segment(2)->mapTo(&window, QPoint(section->segment(2)->width() / 2, 0));
  EXPECT_EQ(row.pixelColor(high * row.devicePixelRatio()), kAlertRed);

  // Clicking the priority that is already set leaves the card looking the same, so the write is
  // proved by the file: the keys written after this offset must be exactly the one card.
  const std::int64_t before = tasksBox().box().file().writeOffset();
  QTest::mouseClick(section->segment(2), Qt::LeftButton);
  EXPECT_EQ(task().priority(), "high");
  EXPECT_EQ(testing::writtenKeysFrom(tasksBox().box(), before), std::vector<std::string>{kTaskId});

  QTest::mouseClick(section->segment(0), Qt::LeftButton);
  EXPECT_EQ(task().priority(), "low");
  EXPECT_EQ(section->selectedValue(), "low");
  // The match is by exact spelling: "High" is not "high", so no segment is selected rather than
  // the nearest one.
  store(task().copyWith({.priority = "High"}));
  EXPECT_EQ(section->selectedValue(), std::nullopt);
}

// The detail dialog's part of the description: the flag and the text, and a rebuild on change.
class DescriptionHost {
 public:
  DescriptionHost(testing::DetailViewTest& test, QWidget& window) : test_(test), window_(window) {
    layout_ = new QVBoxLayout(&window);
    layout_->setContentsMargins(16, 16, 16, 16);
    // With margins of 16 the content ends at x 376 and y 404, which puts a click at (380, 410)
    // inside the window but outside the section.
    window.resize(392, 420);
    window.show();
  }
  // Replaces the section instead of updating it, so pointers taken from section() before a rebuild
  // are dangling afterwards.
  void rebuild(const Task& task) {
    delete section_;
    // The section reaches the flag through callbacks and the draft through a pointer to text_.
    // Both live in the host, which is how a half-typed text outlasts the section it was typed in.
    section_ = new DescriptionSection(
        test_.container, task,
        {.isEditing = [this] { return editing_; }, .setEditing = [this](bool on) { setEditing(on); }, .text = &text_});
    layout_->insertWidget(0, section_);
    task_ = task;
  }
  DescriptionSection* section() const { return section_; }
  bool editing() const { return editing_; }

 private:
  void setEditing(bool on) {
    editing_ = on;
    // Queued because rebuild deletes the section that is calling setEditing, which would destroy
    // it inside its own click handler. task_ is read when the call runs, so a card stored in
    // between is the one shown.
    QMetaObject::invokeMethod(&window_, [this] { rebuild(task_); }, Qt::QueuedConnection);
  }
  testing::DetailViewTest& test_;
  QWidget& window_;
  QVBoxLayout* layout_;
  QPointer<DescriptionSection> section_;
  Task task_ = testing::card("none", "b", "todo");
  bool editing_ = false;
  QString text_;
};

TEST_F(DetailSectionsTest, DescriptionSavesTrimmedTextClearsOnBlanksAndCancelsWithoutStoring) {
  DescriptionHost host(*this, window);
  host.rebuild(task());
  followTask([&](const Task& task) { host.rebuild(task); });
  EXPECT_EQ(host.section()->boxText(), "Add description …");
  EXPECT_EQ(host.section()->header()->removeButton(), nullptr);

  QTest::mouseClick(host.section()->box(), Qt::LeftButton);
  // The field appears with the queued rebuild, not with the click. section() is asked again on
  // each round because the rebuild puts a new object there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.section()->field() && host.section()->field()->hasFocus(); }));
  EXPECT_GE(host.section()->field()->visibleLines(), 8);
  QTest::keyClicks(host.section()->field(), "  Pack the bags");
  QTest::keyClick(host.section()->field(), Qt::Key_Return);  // a new line, not a save
  QTest::keyClicks(host.section()->field(), "early  ");
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(380, 410));  // outside: still editing
  EXPECT_TRUE(host.editing());
  // The field now holds "  Pack the bags", a line break and "early  ". Saving trims the two ends
  // and keeps the break between the lines.
  QTest::mouseClick(host.section()->saveButton(), Qt::LeftButton);
  EXPECT_EQ(task().description(), "Pack the bags\nearly");
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.section()->box() != nullptr; }));
  EXPECT_EQ(host.section()->boxText(), "Pack the bags\nearly");
  ASSERT_NE(host.section()->header()->removeButton(), nullptr);

  QTest::mouseClick(host.section()->box(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.section()->field() != nullptr; }));
  host.section()->field()->setPlainText("something else");
  QTest::mouseClick(host.section()->cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.section()->box() != nullptr; }));
  EXPECT_EQ(task().description(), "Pack the bags\nearly");
  // Opened again because the host's text_ outlives the cancelled section: the dropped "something
  // else" must not come back from it.
  QTest::mouseClick(host.section()->box(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.section()->field() != nullptr; }));
  EXPECT_EQ(host.section()->field()->toPlainText(), "Pack the bags\nearly");  // from the stored text

  // Blanks and a line break trim to nothing, which is stored as no description at all rather than
  // as an empty string.
  host.section()->field()->setPlainText("  \n  ");
  QTest::mouseClick(host.section()->saveButton(), Qt::LeftButton);
  EXPECT_EQ(task().description(), std::nullopt);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.section()->box() != nullptr; }));
  EXPECT_EQ(host.section()->boxText(), "Add description …");
  EXPECT_EQ(host.section()->header()->removeButton(), nullptr);
}

TEST_F(DetailSectionsTest, TheDescriptionOpensByKeysOnceTabReachedIt) {
  DescriptionHost host(*this, window);
  host.rebuild(task());
  followTask([&](const Task& task) { host.rebuild(task); });
  // This pointer holds until Return is pressed; the rebuild that follows deletes the box, so the
  // field is found through host.section().
  QWidget* box = host.section()->box();
  EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
  box->setFocus(Qt::TabFocusReason);
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.section()->field() && host.section()->field()->hasFocus(); }));
}

TEST_F(DetailSectionsTest, ADescriptionOfOneBlankIsShownAndCanBeRemoved) {
  // Saving in the section trims, so such a text has to come from elsewhere. It counts as a
  // description: shown as it is instead of the placeholder, and with a remove button.
  store(task().copyWith({.description = " "}));
  DescriptionHost host(*this, window);
  host.rebuild(task());
  followTask([&](const Task& task) { host.rebuild(task); });
  EXPECT_EQ(host.section()->boxText(), " ");
  ASSERT_NE(host.section()->header()->removeButton(), nullptr);
  QTest::mouseClick(host.section()->header()->removeButton(), Qt::LeftButton);
  EXPECT_EQ(task().description(), std::nullopt);
}

}  // namespace
}  // namespace velmora

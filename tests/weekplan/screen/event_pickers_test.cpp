// The event dialog's day and time pickers: typed times, and the theme's look without the
// platform's stock icons or week numbers.
#include "app/weekplan/screen/views/event_pickers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include "app/ui/theme/application_theme.h"
#include "app/weekplan/screen/views/date_field.h"
#include "app/weekplan/screen/views/time_field.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

class EventPickersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }
  EventPickersTest() {
    window.resize(400, 300);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    anchor = new QWidget(&window);
    anchor->setGeometry(20, 20, 200, 40);
    anchor->show();
  }
  // Every pixel of the image that is not (nearly) transparent has about this colour.
  static bool onlyInColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.alpha() < 128) continue;
        if (std::abs(pixel.red() - colour.red()) > 40 || std::abs(pixel.green() - colour.green()) > 40 ||
            std::abs(pixel.blue() - colour.blue()) > 40) {
          return false;
        }
      }
    }
    return true;
  }

  QWidget window;
  QWidget* anchor;
};

// The dialog's day and time fields are Tab stops whose picker Space or Enter opens, as a click
// does; what is picked is the field's value.
TEST_F(EventPickersTest, TabReachesTheDayAndTimeFieldsAndTheKeysOpenTheirPickers) {
  auto* before = new QLineEdit(&window);
  before->setGeometry(20, 100, 100, 24);
  int dayPicks = 0, timePicks = 0;
  auto* day = new DateField(DateTime::fromMillisecondsSinceEpoch(0, true), [](const DateTime&) {}, &window);
  day->setGeometry(20, 140, 160, 32);
  day->setPicker([&](QDate, QWidget*) {
    ++dayPicks;
    return std::optional<QDate>(QDate(2026, 12, 24));
  });
  auto* time = new TimeField(std::nullopt, [](const std::string&) {}, &window);
  time->setGeometry(200, 140, 120, 32);
  time->setPicker([&](QWidget*) {
    ++timePicks;
    return std::optional<QTime>(QTime(9, 30));
  });
  for (QWidget* each : std::initializer_list<QWidget*>{before, day, time}) each->show();
  QApplication::setActiveWindow(&window);
  before->setFocus();

  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), day);
  QTest::keyClick(day, Qt::Key_Space);
  EXPECT_EQ(dayPicks, 1);
  EXPECT_EQ(day->text(), "12/24/2026");
  QTest::keyClick(day, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), time);
  QTest::keyClick(time, Qt::Key_Return);
  EXPECT_EQ(timePicks, 1);
  EXPECT_EQ(time->text(), "09:30");
}

TEST_F(EventPickersTest, TheTimeTypedWithTheKeyboardIsTheTimePicked) {
  struct Case {
    const char* typed;
    QTime expected;
  } cases[] = {{"10:30", QTime(10, 30)}, {"07:05", QTime(7, 5)}, {"23:59", QTime(23, 59)}};
  for (const Case& c : cases) {
    EventTimePicker picker(QTime(10, 44), anchor);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QApplication::processEvents();
    EXPECT_TRUE(picker.timeEdit()->hasFocus()) << c.typed;
    // Keys as the keyboard sends them: to the window that has the keyboard.
    for (const char* key = c.typed; *key != '\0'; ++key) QTest::keyClick(picker.windowHandle(), *key);
    QTest::keyClick(picker.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted) << c.typed;
    EXPECT_EQ(picker.time(), c.expected) << c.typed;
  }
}

TEST_F(EventPickersTest, PickersUseTheThemeAndNoStockIconsOrWeekNumbers) {
  const ThemePalette& palette = paletteOf(anchor);
  EventDayPicker day(QDate(2026, 12, 16), QDate(2020, 1, 1), QDate(2030, 1, 1), anchor);
  day.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&day));
  EXPECT_EQ(day.calendar()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
  for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
    auto* arrow = day.calendar()->findChild<QToolButton*>(name);
    ASSERT_NE(arrow, nullptr) << name;
    // The program's own glyph in the muted text colour, not a coloured stock arrow.
    EXPECT_TRUE(onlyInColour(arrow->icon().pixmap(16).toImage(), palette.preset.textMuted)) << name;
  }
  const QImage dayImage = day.grab().toImage();
  EXPECT_EQ(dayImage.pixelColor(dayImage.width() / 2, 4), palette.preset.surface);

  EventTimePicker time(QTime(9, 0), anchor);
  time.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&time));
  for (QAbstractButton* button : time.findChildren<QAbstractButton*>()) {
    EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
  }
  const QImage timeImage = time.grab().toImage();
  EXPECT_EQ(timeImage.pixelColor(timeImage.width() / 2, 4), palette.preset.surface);
  time.reject();
  day.reject();
}

}  // namespace
}  // namespace velmora

/*
 * Clicks a real ColorButton and follows the result through its popup: a click opens the picker, a
 * pick or Escape closes it. What happened is then read from the selected signal, the button's
 * value and centre pixel, and the write count of an in-memory recent-colours storage. The button
 * only reports a pick; its own value changes when the test calls setValue.
 */
#include "app/ui/widgets/color_button.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/color_swatch.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/ui/widgets/fake_recent_colors_storage.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace velmora {
namespace {

class ColorButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useBundledTheme();
    window.resize(320, 120);
    // The override goes in before the button is built, so a read of the recent colours through
    // this container reaches the fake.
    profiles.serve(container);
    button = new ColorButton(container, 5, QStringLiteral("Basic"), 24, &window);
    button->move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Members are destroyed in reverse order: the window takes the button with it, then the
  // container goes, and profiles goes last because the container's override holds a pointer to it.
  testing::FakeProfiles profiles;
  std::shared_ptr<testing::FakeRecentColorsStorage> storage = profiles.storages[0];
  StateContainer container;
  QWidget window;
  ColorButton* button = nullptr;
};

TEST_F(ColorButtonTest, OpensThePickerBelowAndReportsThePick) {
  EXPECT_EQ(button->grab().toImage().pixel(12, 12), colorForIndex(5).rgba());
  EXPECT_EQ(button->toolTip(), "Choose color");
  QSignalSpy selected(button, &ColorButton::selected);
  QTest::mouseClick(button, Qt::LeftButton);
  ColorPickerPopup* popup = button->popup();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  // In button coordinates the popup starts at y 32: the 24 pixel side plus a gap of 8.
  EXPECT_EQ(popup->pos(), button->mapToGlobal(QPoint(0, 24 + 8)));
  EXPECT_EQ(popup->picker()->value(), 5);
  ASSERT_TRUE(popup->findChild<ColorSwatch*>("noColorSwatch"));
  QSignalSpy previews(popup->picker(), &ColorPicker::hovered);
  testing::saveScreenshot(*popup, "color-button-popup");

  QTest::mouseClick(popup->findChild<ColorSwatch*>("noColorSwatch"), Qt::LeftButton);
  ASSERT_EQ(selected.count(), 1);
  // -1 is the value that stands for no colour.
  EXPECT_EQ(selected[0][0].value<std::int64_t>(), -1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->popup() == nullptr; }));
  // The owner stores the choice and shows it.
  EXPECT_EQ(button->value(), 5);
  button->setValue(-1);
  EXPECT_EQ(button->grab().toImage().pixel(12, 12), paletteOf().preset.card.rgba());
}

TEST_F(ColorButtonTest, ClosingWithoutAPickReportsNothing) {
  QSignalSpy selected(button, &ColorButton::selected);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(button->popup());
  QTest::keyClick(button->popup(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->popup() == nullptr; }));
  EXPECT_EQ(selected.count(), 0);
  EXPECT_EQ(storage->writes, 0);
}

}  // namespace
}  // namespace velmora

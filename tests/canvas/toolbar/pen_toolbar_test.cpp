// The pen toolbar offscreen: the width text, the slider's range, the eraser's two looks and the
// callbacks of its controls.
#include "app/canvas/toolbar/views/pen_toolbar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "app/canvas/toolbar/toolbar_texts.h"
#include "app/canvas/toolbar/views/toolbar_button.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/color_button.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

TEST(PenToolbarTexts, TheWidthHasOneDecimalBelowTenAndNoneFromTen) {
  const std::pair<double, const char*> widths[] = {{3, "3.0"}, {9.5, "9.5"}, {1, "1.0"}, {10, "10"}, {12.4, "12"},
                                                   {16, "16"}};
  for (const auto& [width, text] : widths) EXPECT_EQ(penWidthText(width), text) << width;
}

class PenToolbarTest : public ::testing::Test {
 protected:
  PenToolbarTest() { testing::useBundledTheme(); }

  PenToolbar::Inputs penInputs(double width, bool eraserOn) {
    return {.color = 0xFFFFFFFFLL,
            .width = width,
            .eraserOn = eraserOn,
            .onColor = [this](std::int64_t color) { pickedColor = color; },
            .onWidth = [this](double w) { movedWidth = w; },
            .onEraser = [this] { ++eraserTaps; }};
  }

  StateContainer container;
  std::optional<std::int64_t> pickedColor;
  std::optional<double> movedWidth;
  int eraserTaps = 0;
};

TEST_F(PenToolbarTest, ShowsThePenValuesAndReportsItsControls) {
  PenToolbar toolbar(container, penInputs(3, false));
  toolbar.resize(toolbar.sizeHint());
  toolbar.show();
  EXPECT_EQ(toolbar.widthText()->text(), "3.0");
  EXPECT_EQ(toolbar.colorButton()->toolTip(), "Choose color");
  EXPECT_EQ(toolbar.colorButton()->value(), 0xFFFFFFFFLL);
  EXPECT_EQ(toolbar.widthSlider()->width(), 92);
  EXPECT_EQ(toolbar.eraserButton()->toolTip(), "Eraser");
  EXPECT_FALSE(toolbar.eraserButton()->inputs().active);
  // Handing in values reports nothing back.
  EXPECT_FALSE(movedWidth);

  // The slider runs from 1 to 16 in hundredths and reports the width it shows.
  toolbar.widthSlider()->setValue(toolbar.widthSlider()->maximum());
  EXPECT_EQ(movedWidth, 16.0);
  toolbar.widthSlider()->setValue(250);
  EXPECT_EQ(movedWidth, 2.5);
  EXPECT_EQ(toolbar.widthSlider()->minimum(), 100);

  QTest::mouseClick(toolbar.eraserButton(), Qt::LeftButton, {}, toolbar.eraserButton()->rect().center());
  EXPECT_EQ(eraserTaps, 1);
  emit toolbar.colorButton()->selected(4);
  EXPECT_EQ(pickedColor, 4);

  // A width out of the slider's range is shown as it is and clamped on the slider.
  toolbar.setInputs(penInputs(20, true));
  EXPECT_EQ(toolbar.widthText()->text(), "20");
  EXPECT_EQ(toolbar.widthSlider()->value(), 1600);
  EXPECT_EQ(toolbar.eraserButton()->toolTip(), "Eraser on — click a stroke to remove it");
  EXPECT_TRUE(toolbar.eraserButton()->inputs().active);
  testing::saveScreenshot(toolbar, "pen_toolbar_eraser_on");
}

}  // namespace
}  // namespace velmora

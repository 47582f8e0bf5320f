// The already-running screen's layout, texts and colours.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "app/shell/startup/views/already_running_app.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/app_logo.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

TEST(AlreadyRunningAppTest, CentresLogoTitleAndHintOnABlackPage) {
  AlreadyRunningApp screen;
  screen.resize(1280, 720);
  // Showing the page also runs its layout, so the geometry read below is already laid out.
  screen.show();
  testing::saveScreenshot(screen, "already_running_app");

  EXPECT_EQ(screen.palette().color(QPalette::Window), QColor("#000000"));
  const AppLogo* logo = screen.findChild<AppLogo*>();
  const QLabel* title = screen.findChild<QLabel*>("alreadyRunningTitle");
  const QLabel* hint = screen.findChild<QLabel*>("alreadyRunningHint");
  ASSERT_TRUE(logo && title && hint);

  EXPECT_EQ(title->text(), "Velmora is already running");
  EXPECT_EQ(title->font().pixelSize(), 15);
  EXPECT_EQ(title->font().weight(), QFont::Bold);
  EXPECT_EQ(title->font().family(), fontFamily(FontFace::body));
  EXPECT_EQ(hint->font().family(), fontFamily(FontFace::body));
  EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(hint->text(),
            "Switch to the open window instead.\n"
            "To run a second copy, start it with its own data folder:\n"
            "VELMORA_DATA_DIR=~/.velmora_test");
  EXPECT_EQ(hint->font().pixelSize(), 12);
  EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor("#9CA3AF"));
  EXPECT_TRUE(hint->alignment() & Qt::AlignHCenter);

  // One column as tall as its content, centred on the page: logo, 20 px, title, 8 px, hint.
  EXPECT_EQ(logo->size(), QSize(30, 30));
  // QRect::bottom() is the last row inside the widget, top + height - 1, hence the + 1: a logo 30
  // px high at 100 ends at 129, and the title belongs at 150.
  EXPECT_EQ(title->geometry().top(), logo->geometry().bottom() + 1 + 20);
  EXPECT_EQ(hint->geometry().top(), title->geometry().bottom() + 1 + 8);
  // The gaps would also hold if the labels stretched to fill the page, so their heights are pinned
  // to what their text needs.
  EXPECT_EQ(title->height(), title->sizeHint().height());
  EXPECT_EQ(hint->height(), hint->sizeHint().height());
  for (const QWidget* part : {static_cast<const QWidget*>(logo), static_cast<const QWidget*>(title), static_cast<const QWidget*>(hint)}) {
    // 640 is half the page width. QRect::center() rounds down, so a 30 px logo spanning 625 to 654
    // reports 639, hence the tolerance of 1.
    EXPECT_NEAR(part->geometry().center().x(), 640, 1) << part->objectName().toStdString();
  }
  const int above = logo->geometry().top();
  const int below = 720 - (hint->geometry().bottom() + 1);
  // An odd remainder cannot be split evenly: a column 131 px high leaves 589 px, 294 on one side
  // and 295 on the other.
  EXPECT_NEAR(above, below, 1);
}

TEST(AlreadyRunningAppTest, KeepsItsFortyPixelMarginOnASmallWindow) {
  AlreadyRunningApp screen;
  screen.resize(300, 200);
  screen.show();
  const AppLogo* logo = screen.findChild<AppLogo*>();
  ASSERT_NE(logo, nullptr);
  // At least 40, not exactly: a column shorter than the space between the margins is centred there
  // and starts lower.
  EXPECT_GE(logo->geometry().top(), 40);
  EXPECT_EQ(screen.layout()->contentsMargins(), QMargins(40, 40, 40, 40));
}

}  // namespace
}  // namespace velmora

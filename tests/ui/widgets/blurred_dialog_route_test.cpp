#include "app/ui/widgets/blurred_dialog_route.h"

#include "app/ui/theme/application_theme.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace velmora {
namespace {

// A page with a hard black and white edge, so the blur shows, and a button that must not be
// reachable while a dialog is open.
class StripedPage : public QWidget {
 public:
  StripedPage() {
    resize(480, 320);
    button = new QPushButton("Behind", this);
    button->setGeometry(20, 260, 120, 40);
  }
  QPushButton* button;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::white);
    painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::black);
  }
};

// A card-like dialog as the session-ended dialog draws itself, with one control that closes it.
QDialog* makeDialog() {
  auto* dialog = new QDialog;
  dialog->setObjectName("card");
  dialog->setAutoFillBackground(true);
  dialog->setFixedSize(220, 120);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel("Please sign in again"));
  auto* ok = new QPushButton("OK");
  ok->setObjectName("ok");
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  layout->addWidget(ok);
  return dialog;
}

class BlurredDialogRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useBundledTheme();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  }
  StripedPage page;
};

TEST_F(BlurredDialogRouteTest, BarrierBlursAndDarkensThePageBehindTheCentredDialog) {
  QPointer<QDialog> dialog = makeDialog();
  BlurredDialogRoute* route = showBlurredDialog(page.button, dialog, false);
  ASSERT_EQ(route->geometry(), page.rect());
  EXPECT_EQ(dialog->geometry().center(), page.rect().center());
  testing::saveScreenshot(page, "blurred-dialog");

  const QImage image = route->grab().toImage();
  // Far from the edge: the page colour under 62 % black.
  EXPECT_NEAR(qRed(image.pixel(10, 10)), 255 * 0.38, 2);
  EXPECT_NEAR(qRed(image.pixel(470, 10)), 0, 1);
  // At the edge the hard step is smoothed: a pixel each side is neither white nor black.
  const int left = qRed(image.pixel(page.width() / 2 - 2, 10));
  const int right = qRed(image.pixel(page.width() / 2 + 1, 10));
  EXPECT_GT(left, 10);
  EXPECT_LT(left, 90);
  EXPECT_GT(right, 10);
  EXPECT_LT(right, 90);
  EXPECT_GT(left, right);
}

TEST_F(BlurredDialogRouteTest, WithoutBarrierDismissalOnlyTheDialogsControlsCloseIt) {
  QPointer<QDialog> dialog = makeDialog();
  QSignalSpy finished(dialog.data(), &QDialog::finished);
  QSignalSpy behind(page.button, &QPushButton::clicked);
  QPointer<BlurredDialogRoute> route = showBlurredDialog(&page, dialog, false);

  QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(route, Qt::LeftButton, {}, page.button->geometry().center());
  QTest::keyClick(dialog, Qt::Key_Escape);
  QTest::keyClick(page.button, Qt::Key_Space);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_EQ(behind.count(), 0);
  EXPECT_FALSE(page.button->isEnabled());
  EXPECT_TRUE(route->isVisible());

  QTest::mouseClick(dialog->findChild<QPushButton*>("ok"), Qt::LeftButton);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished[0][0].toInt(), QDialog::Accepted);
  EXPECT_TRUE(page.button->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return route.isNull() && dialog.isNull(); }));
}

TEST_F(BlurredDialogRouteTest, ABarrierClickDismissesADismissibleDialog) {
  auto* disabledBefore = new QPushButton("Off", &page);
  disabledBefore->setEnabled(false);
  QPointer<QDialog> dialog = makeDialog();
  QSignalSpy finished(dialog.data(), &QDialog::finished);
  BlurredDialogRoute* route = showBlurredDialog(&page, dialog);
  // Clicks inside the dialog do not dismiss it.
  QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(finished.count(), 0);
  QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected);
  // Only what the route disabled comes back.
  EXPECT_TRUE(page.button->isEnabled());
  EXPECT_FALSE(disabledBefore->isEnabled());
}

TEST_F(BlurredDialogRouteTest, DialogStaysCentredWhenTheWindowResizes) {
  QPointer<QDialog> dialog = makeDialog();
  BlurredDialogRoute* route = showBlurredDialog(&page, dialog);
  page.resize(640, 400);
  QApplication::processEvents();
  EXPECT_EQ(route->geometry(), page.rect());
  EXPECT_EQ(dialog->geometry().center(), page.rect().center());
  dialog->reject();
}

TEST_F(BlurredDialogRouteTest, APlainDialogDimsTheSharpPageAndABarrierClickDismissesIt) {
  QPointer<QDialog> dialog = makeDialog();
  QSignalSpy finished(dialog.data(), &QDialog::finished);
  BlurredDialogRoute* route = showPlainDialog(&page, dialog);
  const QImage shown = page.grab().toImage();
  // Right beside the black and white edge the page stays sharp: no blur mixes the two.
  const QColor white = shown.pixelColor(page.width() / 2 - 2, 10);
  const QColor black = shown.pixelColor(page.width() / 2 + 1, 10);
  EXPECT_NEAR(white.red(), 255 * (1 - 138 / 255.0), 2);
  EXPECT_EQ(black.red(), 0);
  EXPECT_FALSE(page.button->isEnabled());

  QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected);
  EXPECT_TRUE(page.button->isEnabled());
}

// A dialog opened by a click on a small control (the top bar's New) gives the keys back to the
// page the user worked on before that click, so the page's own keys work at once; one opened
// from a control the keys reached (Tab) gives them back to that control.
TEST_F(BlurredDialogRouteTest, AClosedDialogGivesTheKeysToThePageAClickedOpenerTookThemFrom) {
  auto* area = new QWidget(&page);  // the page's working area: the canvas, the week's days
  area->setFocusPolicy(Qt::StrongFocus);
  area->setGeometry(0, 0, page.width(), 250);
  area->show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  for (const bool clicked : {true, false}) {
    for (const bool byEscape : {true, false}) {
      SCOPED_TRACE(std::string(clicked ? "clicked" : "tabbed") + (byEscape ? ", Escape" : ", cancel"));
      area->setFocus(Qt::MouseFocusReason);
      if (clicked) {
        QTest::mouseClick(page.button, Qt::LeftButton);
      } else {
        page.button->setFocus(Qt::TabFocusReason);
      }
      ASSERT_TRUE(page.button->hasFocus());
      QPointer<QDialog> dialog = makeDialog();
      showBlurredDialog(&page, dialog);
      QApplication::processEvents();
      if (byEscape) {
        QTest::keyClick(dialog, Qt::Key_Escape);
      } else {
        dialog->reject();
      }
      QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), clicked ? area : static_cast<QWidget*>(page.button));
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
    }
  }
}

}  // namespace
}  // namespace velmora

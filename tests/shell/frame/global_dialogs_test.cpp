// The two dialogs that sync raises, opened by the frame's listener over a real profile, and
// the animated badge of the removal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>

#include "app/shell/frame/views/removed_badge.h"
#include "app/shell/frame/views/sync_notice_dialogs.h"
#include "app/sync/sync_providers.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "tests/shell/frame/signed_in_frame_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

// Sets the removed-from-space and session-ended flags in the container and checks what the shown
// frame makes of them: it resets the flag and puts a dialog among its children, which stays until
// its own button is clicked. The tests share the fixture's container and frame. A flag set before
// showFrame opens nothing, so the tests that expect a dialog show the frame first. A closed dialog
// is deleted later, so deferred deletions are flushed before its end is checked or another pass
// begins. The badge is checked by its curves and by grabbed pixels against blended theme colours.
class GlobalDialogsTest : public testing::SignedInFrameTest {
 protected:
  // The frame empties the provider when it reacts, so the same name can be set twice in a row and
  // count as two removals.
  void removeFrom(const std::string& name) {
    container.notifier(removedFromSpaceProvider).set(name);
    settle();
  }
  void endSession() {
    container.notifier(sessionEndedProvider).set(true);
    settle();
  }
  QList<RemovedFromSpaceDialog*> removedDialogs() const { return frame->findChildren<RemovedFromSpaceDialog*>(); }
  // A click on the barrier, far from any dialog.
  void clickBarrier() {
    QTest::mouseClick(frame.get(), Qt::LeftButton, {}, QPoint(8, frame->height() - 8));
    settle();
  }
  // The tolerance is for the sum of the three channel differences: 12 allows 4 in each channel, or
  // 12 in a single one.
  static bool near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
  }
  // Blends onto an opaque ground. Red 0xEF4444 at 0.1 over white gives about (253, 236, 236),
  // since 68 * 0.1 + 255 * 0.9 is 236.3.
  static QColor over(const QColor& top, qreal alpha, const QColor& below) {
    return QColor::fromRgbF(top.redF() * alpha + below.redF() * (1 - alpha), top.greenF() * alpha + below.greenF() * (1 - alpha),
                            top.blueF() * alpha + below.blueF() * (1 - alpha));
  }
};

TEST_F(GlobalDialogsTest, AFlagRaisedBeforeTheFrameShowsOpensNothing) {
  container.notifier(removedFromSpaceProvider).set(std::string("Old"));
  container.notifier(sessionEndedProvider).set(true);
  showFrame();
  EXPECT_TRUE(removedDialogs().isEmpty());
  EXPECT_EQ(frame->findChild<SessionEndedDialog*>(), nullptr);
}

TEST_F(GlobalDialogsTest, TwoRemovalsOpenTwoDialogsOneAboveTheOtherThatOnlyTheirButtonsClose) {
  showFrame();
  removeFrom("Team");
  EXPECT_EQ(container.read(removedFromSpaceProvider), std::nullopt) << "reset before the dialog opens";
  // The same name on purpose: equal removals must not merge into one dialog.
  removeFrom("Team");
  const QList<RemovedFromSpaceDialog*> dialogs = removedDialogs();
  ASSERT_EQ(dialogs.size(), 2);
  EXPECT_EQ(dialogs[0]->message(),
            "The owner of \"Team\" removed you from the space. Its files are no longer on this computer.");
  EXPECT_EQ(dialogs[0]->width(), RemovedFromSpaceDialog::kMaxWidth);
  // Barrier and stacking belong to the route around each dialog, so they are asked of the parent
  // widget.
  auto* first = qobject_cast<BlurredDialogRoute*>(dialogs[0]->parentWidget());
  auto* second = qobject_cast<BlurredDialogRoute*>(dialogs[1]->parentWidget());
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(first->isBarrierDismissible());
  // childAt returns the deepest widget at the point, often a label or button, so a descendant of
  // the upper route counts as well.
  const QWidget* top = frame->childAt(frame->rect().center());
  EXPECT_TRUE(top == second || second->isAncestorOf(top)) << "the later dialog lies on top";

  clickBarrier();
  QTest::keyClick(dialogs[1], Qt::Key_Escape);
  settle();
  EXPECT_EQ(removedDialogs().size(), 2);

  const QPointer<RemovedFromSpaceDialog> upper(dialogs[1]);
  click(dialogs[1]->button());
  settle();
  // Processing events does not by itself deliver a deferred delete posted at this loop level;
  // sending that event type explicitly does, and the QPointer then turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(upper.isNull());
  EXPECT_EQ(removedDialogs().size(), 1);
}

TEST_F(GlobalDialogsTest, AnEndedSessionOpensItsDialogOnceAndTheFlagIsReset) {
  showFrame();
  endSession();
  EXPECT_FALSE(container.read(sessionEndedProvider));
  auto* dialog = frame->findChild<SessionEndedDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->cardRect().width(), SessionEndedDialog::kMaxWidth);
  clickBarrier();
  // The same pointer as before the click shows that the dialog stayed, rather than closing and
  // opening anew.
  ASSERT_EQ(frame->findChild<SessionEndedDialog*>(), dialog);
  const QPointer<SessionEndedDialog> open(dialog);
  click(dialog->button());
  settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull());
}

TEST_F(GlobalDialogsTest, TheBadgeAtRestShowsTheDiscAndTheIconSevenPixelsRightWithoutTheRing) {
  EXPECT_DOUBLE_EQ(RemovedBadge::ringCurve(0), 0);
  // The icon enters late: a quarter of the way through it has not started.
  EXPECT_DOUBLE_EQ(RemovedBadge::iconCurve(0.25), 0);
  EXPECT_NEAR(RemovedBadge::ringCurve(1), 1, 1e-9);
  EXPECT_NEAR(RemovedBadge::iconCurve(1), 1, 1e-9);
  qreal highest = 0;
  for (int step = 0; step <= 100; ++step) highest = std::max(highest, RemovedBadge::iconCurve(step / 100.0));
  EXPECT_GT(highest, 1.02) << "the icon's entry overshoots before it settles";

  for (const char* preset : {"dunkel", "hell"}) {
    SCOPED_TRACE(preset);
    testing::useBundledTheme(preset);
    showFrame();
    removeFrom("Team");
    // value(0) gives null for an empty list, so a missing dialog fails the assertion instead of
    // reading out of range.
    RemovedFromSpaceDialog* dialog = removedDialogs().value(0);
    ASSERT_NE(dialog, nullptr);
    RemovedBadge* badge = dialog->badge();
    EXPECT_EQ(badge->size(), QSize(96, 96));
    EXPECT_DOUBLE_EQ(badge->progress(), 1) << "set to the end";
    const QImage image = badge->grab().toImage();
    const QColor page = paletteOf().preset.page;
    const QColor red(0xEF, 0x44, 0x44);
    // This point is 22 px left of the centre, on the disc but clear of the icon, so only the ten
    // per cent tint over the page colour shows.
    EXPECT_TRUE(near(image.pixelColor(26, 48), over(red, 0.1, page))) << image.pixelColor(26, 48).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(1, 48), page)) << "no ring at rest";
    // The icon's strong red pixels centre 7 px right of the badge's centre.
    qreal sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Full red gives 239 - 68 = 171 and passes; the disc's tint over white gives about 17 and
        // is left out.
        if (c.red() - c.green() > 90) {
          // Half a pixel is added to use pixel centres, which makes 48 the exact middle of the 96
          // px badge.
          sum += x + 0.5;
          ++count;
        }
      }
    }
    // Also keeps the division below from a count of zero.
    ASSERT_GT(count, 20);
    EXPECT_NEAR(sum / count, 48 + 7, 2.0);

    const QColor ink = contrastTextColor(resolveAccentColor(paletteOf()));
    const QImage button = dialog->button()->grab().toImage();
    int inked = 0;
    for (int y = 0; y < button.height(); ++y) {
      // The wider tolerance lets in glyph edges that are blended with the button's colour.
      for (int x = 0; x < button.width(); ++x) inked += near(button.pixelColor(x, y), ink, 40);
    }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(dialog->button()->height(), 42);
    testing::saveScreenshot(*frame, QStringLiteral("removed_from_space_dialog_%1").arg(preset));
    dialog->accept();
    settle();
    // Without this flush the next pass could find this dialog as the first in the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    endSession();
    auto* ended = frame->findChild<SessionEndedDialog*>();
    ASSERT_NE(ended, nullptr);
    testing::saveScreenshot(*frame, QStringLiteral("session_ended_dialog_%1").arg(preset));
    ended->accept();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace velmora

// The update views over a scripted controller and a real profile: what each state shows, the
// looks that carry meaning (the strong deadline tint, the card's size and place), and the clicks.
#include "app/update/views/update_banner.h"
#include "app/update/views/update_ready_card.h"
#include "app/update/views/update_required_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/platform/service_address.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/external_link.h"
#include "app/update/update_controller_provider.h"
#include "app/update/views/deadline_banner.h"
#include "app/update/views/update_card.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/update/support/scripted_update_controller.h"

namespace velmora {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using testing::offerOf130;

// Asks isVisibleTo(&view) rather than isVisible(), so a label counts when nothing between it and
// the view hides it, even if the view itself is not on screen.
QStringList textsOf(const QWidget& view) {
  QStringList texts;
  for (const QLabel* label : view.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&view)) texts << label->text();
  }
  return texts;
}

// Matches the tooltip as well as the text, so a button without a caption can be found too. Hidden
// buttons are skipped, and null means no visible match, which some tests expect outright.
QPushButton* buttonNamed(const QWidget& view, const QString& text) {
  for (QPushButton* button : view.findChildren<QPushButton*>()) {
    if (button->isVisibleTo(&view) && (button->text() == text || button->toolTip() == text)) return button;
  }
  return nullptr;
}

// Builds one view at a time on a container whose update controller is scripted. The controller
// pointer stays null until something first reads the provider; show() uses it right after building
// the view, so a view must have read the provider by then. Tests then drive the view through
// setState() and look at its labels, its buttons, the recorded starts and the opened addresses.
class UpdateViewsTest : public testing::ProfileTest {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  void SetUp() override {
    ProfileTest::SetUp();
    // Repeated for each test because some of them end with the preset switched to "hell", which
    // would otherwise carry over into the next one.
    testing::useBundledTheme();
    container.override(updateControllerProvider, [this](Ref&) {
      auto made = std::make_unique<testing::ScriptedUpdateController>(recorded);
      // The container owns the controller; the fixture keeps only a plain pointer for scripting
      // it.
      controller = made.get();
      return made;
    });
    setUrlOpener([this](const QUrl& url) { opened << url.toString(); });
    std::filesystem::create_directory(dataFolder.file("tmp"));
  }
  void TearDown() override {
    // The opener captures this fixture, so it has to be gone before the fixture is destroyed.
    setUrlOpener(nullptr);
    ProfileTest::TearDown();
  }

  // A view on its own window, laid out as the frame would.
  template <class View>
  View& show(int width) {
    // Replacing the window deletes the previous one together with its view, so a reference
    // returned by an earlier show() must not be used after this.
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new View(container, window.get());
    // The banner spans the frame's width; the card stands on its own at its hinted size, as in
    // the frame's corner (a box layout would ask its height for the window's width).
    if constexpr (std::is_same_v<View, UpdateReadyCard>) {
      // Left out of the layout, so nothing sizes the card by itself; setState() does that.
      cornerCard = view;
    } else {
      layout->addWidget(view);
    }
    layout->addStretch(1);
    window->resize(width, 260);
    window->show();
    // A test may call show() more than once on the same container, so this clears the phase the
    // previous view ended in. The gate is left as it was.
    controller->setPhase(UpdatePhase::idle());
    QCoreApplication::processEvents();
    return *view;
  }

  // The card is resized last, after the views have reacted, because its size hint follows the
  // content: the ready and the scheduled card hold different texts and buttons.
  void setState(const VersionGate& gate, const UpdatePhase& phase) {
    controller->setGate(gate);
    controller->setPhase(phase);
    settle();
    if (cornerCard) cornerCard->resize(cornerCard->sizeHint());
  }

  // processEvents() alone does not carry out deleteLater(), so widgets a view has replaced would
  // still turn up in findChildren(). Sending the DeferredDelete events explicitly removes them
  // before a test counts or looks up children.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Declared before the window and therefore destroyed after it, so the views go before the
  // container they were built on.
  StateContainer container;
  testing::RecordedStarts recorded;
  testing::ScriptedUpdateController* controller = nullptr;
  std::unique_ptr<QWidget> window;
  // Becomes null when the card's window is replaced, so setState() on a banner shown after a card
  // does not touch the deleted card.
  QPointer<QWidget> cornerCard;
  QStringList opened;
};

TEST_F(UpdateViewsTest, TheBannerShowsTheDeadlineFirstThenAFailedInstallElseNothing) {
  const QString failedText = QStringLiteral("A new version of Velmora is out — 1.3.0.");
  struct Case {
    VersionGate gate;
    UpdatePhase phase;
    QString text;  // empty: the banner takes no room
    bool strong;
  };
  // The pairs 12 and 8 against 7 and 1 pin the edge of the strong look: 8 days is still plain, 7
  // is strong. The strong rows also carry a failed install, so they prove that the deadline wins,
  // and the last of them checks the singular "1 day". The rows without text come last, so the
  // banner has to disappear after having been shown.
  const Case cases[] = {
      {VersionGate::warning(12), UpdatePhase::idle(),
       "This version of Velmora stops working in 12 days. Update now to keep using it.", false},
      {VersionGate::warning(8), UpdatePhase::idle(),
       "This version of Velmora stops working in 8 days. Update now to keep using it.", false},
      {VersionGate::warning(7), UpdatePhase::failed(offerOf130()),
       "This version of Velmora stops working in 7 days. Update now to keep using it.", true},
      {VersionGate::warning(1), UpdatePhase::failed(offerOf130()),
       "This version of Velmora stops working in 1 day. Update now to keep using it.", true},
      {VersionGate::ok(), UpdatePhase::failed(offerOf130()), failedText, false},
      {VersionGate::ok(), UpdatePhase::downloading(offerOf130()), "", false},
      {VersionGate::ok(), UpdatePhase::ready(offerOf130(), testing::planIn(dataFolder.file("tmp"))), "", false},
  };
  UpdateBanner& banner = show<UpdateBanner>(900);
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.gate) + " " + c.text.toStdString());
    setState(c.gate, c.phase);
    if (c.text.isEmpty()) {
      EXPECT_FALSE(banner.isVisible());
      EXPECT_EQ(banner.height() * banner.isVisible(), 0);
      continue;
    }
    ASSERT_TRUE(banner.isVisible());
    EXPECT_THAT(textsOf(banner), Contains(c.text));
    // Only one strip at a time: the deadline hides the failed notice.
    EXPECT_EQ(textsOf(banner).count(failedText), c.text == failedText ? 1 : 0);
    const auto deadlines = banner.findChildren<DeadlineBanner*>();
    // A deadline cannot be put aside, hence no "Not now"; only the failed notice offers that.
    if (c.text != failedText) {
      ASSERT_EQ(deadlines.size(), 1);
      EXPECT_EQ(deadlines[0]->isStrong(), c.strong);
      EXPECT_EQ(buttonNamed(banner, "Not now"), nullptr);
    }
  }
}

TEST_F(UpdateViewsTest, UpdateNowOpensTheFixedDownloadPageAndTheFailedNoticeTheOffersPages) {
  UpdateBanner& banner = show<UpdateBanner>(900);
  setState(VersionGate::ok(), UpdatePhase::failed(offerOf130()));
  QTest::mouseClick(buttonNamed(banner, "See what's new"), Qt::LeftButton);
  QTest::mouseClick(buttonNamed(banner, "Get it"), Qt::LeftButton);
  // The phase still carries an offer with its own download address, yet "Update now" must lead to
  // the service's fixed page. All three clicks land in the same list, so their order is checked
  // too.
  setState(VersionGate::warning(3), UpdatePhase::failed(offerOf130()));
  QTest::mouseClick(buttonNamed(banner, "Update now"), Qt::LeftButton);
  EXPECT_THAT(opened, ElementsAre(QString::fromStdString(offerOf130().notesUrl), QString::fromStdString(offerOf130().downloadUrl),
                                  QString::fromStdString(serviceBaseAddress()) + "/downloads.php"));
}

TEST_F(UpdateViewsTest, NotNowPutsTheOfferAsideForGood) {
  for (const bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "ready card" : "failed notice");
    // The cast gives both branches a common pointer type; the banner's pointer then converts to
    // QWidget by itself.
    QWidget* view = ready ? static_cast<QWidget*>(&show<UpdateReadyCard>(400)) : &show<UpdateBanner>(900);
    setState(VersionGate::ok(), ready ? UpdatePhase::ready(offerOf130(), testing::planIn(dataFolder.file("tmp")))
                                      : UpdatePhase::failed(offerOf130()));
    // Without this the second round would find "1.3.0" still stored from the first, and the last
    // check would pass even if the click had saved nothing.
    uiStateBox()->deleteKey(store::Key(kUpdateDismissedKey));
    ASSERT_TRUE(view->isVisible());
    QTest::mouseClick(buttonNamed(*view, "Not now"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(controller->state().phase, UpdatePhase::idle());
    EXPECT_EQ(dismissedUpdateVersion(), "1.3.0");
  }
}

TEST_F(UpdateViewsTest, TheReadyCardInstallsNowOrOnCloseAndThenSaysSo) {
  UpdateReadyCard& card = show<UpdateReadyCard>(400);
  // This test really starts the install and so takes its state from verifiableReadyIn(); the tests
  // that only look at the card or dismiss it make do with planIn().
  setState(VersionGate::ok(), testing::verifiableReadyIn(dataFolder.file("tmp")));
  EXPECT_THAT(textsOf(card), Contains("1.3.0 is ready to install. It takes a moment, and you come back to exactly where "
                                      "you are now."));

  QTest::mouseClick(buttonNamed(card, "Install now"), Qt::LeftButton);
  EXPECT_EQ(recorded.exitRequests, 1);
  // The exit request was only recorded, so the card is still up and its second button can be
  // clicked. Each click adds one start, which makes starts[1] the one for installing on close.
  QTest::mouseClick(buttonNamed(card, "When I close Velmora"), Qt::LeftButton);
  settle();
  ASSERT_EQ(recorded.starts.size(), 2u);
  EXPECT_EQ(recorded.starts[1].program, "wscript.exe");
  EXPECT_EQ(controller->state().phase, UpdatePhase::scheduled());
  EXPECT_THAT(textsOf(card), Contains("Velmora updates itself the next time you close it."));
  EXPECT_EQ(buttonNamed(card, "Install now"), nullptr);
}

TEST_F(UpdateViewsTest, TheCardIs320WideInItsCornerWithAShadowOnlyInLightThemes) {
  for (const char* preset : {"dunkel", "hell"}) {
    SCOPED_TRACE(preset);
    // Set before show(), so the card is built under the preset being checked.
    testing::useBundledTheme(preset);
    UpdateReadyCard& card = show<UpdateReadyCard>(400);
    setState(VersionGate::ok(), UpdatePhase::ready(offerOf130(), testing::planIn(dataFolder.file("tmp"))));
    const auto cards = card.findChildren<UpdateCard*>();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->width(), UpdateCard::kWidth);
    // Compares two truths, so it fails both when the light theme lacks the shadow and when the
    // dark one has it.
    EXPECT_EQ(cards[0]->graphicsEffect() != nullptr, std::string(preset) == "hell");
    // The card keeps 20 px from the right and bottom edges. With a hint of 320 by 150, for
    // example, its top left corner would be at (860, 630).
    EXPECT_EQ(UpdateReadyCard::cornerPosition(QSize(1200, 800), card.sizeHint()),
              QPoint(1200 - 20 - card.sizeHint().width(), 800 - 20 - card.sizeHint().height()));
    for (QLabel* label : card.findChildren<QLabel*>()) {
      if (!label->wordWrap()) continue;
      // A wrapped label lower than the height its width calls for would cut off its last line.
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
    testing::saveScreenshot(card, QStringLiteral("update_ready_card_%1").arg(preset));
    setState(VersionGate::ok(), UpdatePhase::scheduled());
    testing::saveScreenshot(card, QStringLiteral("update_scheduled_card_%1").arg(preset));
  }
}

// Compares a pixel near the banner's corner with a mix of 88% surface and 12% accent for 3 days,
// and with the bare surface for 12. If a channel is 0.10 in the surface and 0.90 in the accent,
// the mix is 0.088 + 0.108 = 0.196, about 50 of 255 instead of 26. The tolerance of 2 absorbs
// rounding in painting and conversion.
TEST_F(UpdateViewsTest, TheStrongDeadlineIsTintedWithTheAccent) {
  for (const char* preset : {"dunkel", "hell"}) {
    SCOPED_TRACE(preset);
    testing::useBundledTheme(preset);
    UpdateBanner& banner = show<UpdateBanner>(900);
    const ThemePreset& colors = paletteOf().preset;
    const QColor accent = resolveAccentColor(paletteOf());
    for (const int days : {3, 12}) {
      setState(VersionGate::warning(days), UpdatePhase::idle());
      const QImage image = banner.grab().toImage();
      const QColor corner = image.pixelColor(2, 2);
      const QColor expected = days < 8 ? QColor::fromRgbF(colors.surface.redF() * 0.88 + accent.redF() * 0.12,
                                                          colors.surface.greenF() * 0.88 + accent.greenF() * 0.12,
                                                          colors.surface.blueF() * 0.88 + accent.blueF() * 0.12)
                                       : colors.surface;
      EXPECT_NEAR(corner.red(), expected.red(), 2);
      EXPECT_NEAR(corner.green(), expected.green(), 2);
      EXPECT_NEAR(corner.blue(), expected.blue(), 2);
      testing::saveScreenshot(banner, QStringLiteral("update_deadline_banner_%1_%2").arg(days).arg(preset));
    }
    setState(VersionGate::ok(), UpdatePhase::failed(offerOf130()));
    testing::saveScreenshot(banner, QStringLiteral("update_failed_banner_%1").arg(preset));
  }
}

TEST_F(UpdateViewsTest, TheRequiredScreenCopiesTheDataFolderAndSaysSoFromThenOn) {
  // Emptied first, so the path found there later can only come from the click.
  QGuiApplication::clipboard()->clear();
  UpdateRequiredScreen screen(QStringLiteral("1.3.0"), QString::fromStdString(dataFolder.path()));
  screen.resize(760, 620);
  screen.show();
  QCoreApplication::processEvents();
  EXPECT_THAT(textsOf(screen), Contains("This version is too old to keep running. The new one is a quick download away — "
                                        "1.3.0 or newer."));
  testing::saveScreenshot(screen, QStringLiteral("update_required_screen_dunkel"));
  // The screen is 760 px wide, so this shows that the column is capped and does not stretch along.
  EXPECT_LE(screen.findChild<QWidget*>("updateRequiredColumn")->width(), 440);

  auto* path = screen.findChild<QPushButton*>("dataFolderPath");
  ASSERT_NE(path, nullptr);
  EXPECT_THAT(textsOf(*path), Not(Contains("Path copied")));
  QTest::mouseClick(path, Qt::LeftButton, {}, QPoint(40, 8));
  settle();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(dataFolder.path()));
  EXPECT_THAT(textsOf(*path), Contains("Path copied"));

  // A theme change rebuilds the screen; the note still says the path was copied.
  testing::useBundledTheme("hell");
  settle();
  // Looked up again because the rebuild replaces the button, and the old pointer may no longer be
  // valid once settle() has run.
  path = screen.findChild<QPushButton*>("dataFolderPath");
  EXPECT_THAT(textsOf(*path), Contains("Path copied"));
  testing::saveScreenshot(screen, QStringLiteral("update_required_screen_hell"));

  QTest::mouseClick(buttonNamed(screen, "Get the new version"), Qt::LeftButton);
  QTest::mouseClick(buttonNamed(screen, "See what's new"), Qt::LeftButton);
  const QString base = QString::fromStdString(serviceBaseAddress());
  // Only two addresses are expected, so copying the path must not have opened anything.
  EXPECT_THAT(opened, ElementsAre(base + "/downloads.php", base + "/changelog.php"));
}

}  // namespace
}  // namespace velmora

// The feedback prompt over a real open profile, its card, and the dialog against the fake sync
// server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <nlohmann/json.hpp>

#include "app/data/records/date_time.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/log_file.h"
#include "app/sync/sync_providers.h"
#include "app/update/feedback/feedback_prompt.h"
#include "app/update/feedback/views/feedback_dialog.h"
#include "app/update/feedback/views/feedback_prompt_card.h"
#include "app/update/feedback/views/reply_toggle.h"
#include "app/update/update_controller_provider.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/plain_dialog_route.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/update/support/scripted_update_controller.h"
#include "tests/support/linked_container.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;

// Needs 64 bits: one hour is 3,600,000,000 microseconds, above the 2,147,483,647 a 32-bit int can
// hold.
constexpr std::int64_t kHourUs = 3'600'000'000LL;

// Gives the text form in which the first look is stored. Hours instead of days let a case sit just
// under the limit: 4 * 24 + 23 is 119 hours, one short of five days.
std::string hoursAgo(std::int64_t hours) {
  return DateTime::fromMicrosecondsSinceEpoch(DateTime::now().microsecondsSinceEpoch() - hours * kHourUs).toIsoString();
}

// Tests prepare the stored state first and then build widgets or read a provider, because the
// prompt's answer is worked out once per container and then kept.
class FeedbackTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    openLogFile(dataFolder.path());
    testing::useBundledTheme();
    makeContainer();
  }
  // The order matters: the card and the dialog were given the container, so the window that owns
  // them goes first. Objects waiting in deleteLater die only when their DeferredDelete event is
  // delivered, and no event loop does that here, so it is sent by hand before the container goes.
  // The profile is closed last.
  void TearDown() override {
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    container.reset();
    ProfileTest::TearDown();
  }

  // Replacing the container drops every provider value it had computed, so the next read starts
  // again from what the box holds.
  void makeContainer() {
    container = std::make_unique<testing::LinkedContainer>();
    container->override(serviceSettingsProvider, [this](Ref&) { return ServiceSettings{.baseAddress = server.address()}; });
    container->override(updateControllerProvider, [this](Ref&) {
      // The container owns the controller and the test only borrows the pointer. It is set when
      // the provider is built, so it stays null until something reads that provider, and it is
      // good only as long as this container.
      auto made = std::make_unique<testing::ScriptedUpdateController>(recorded);
      controller = made.get();
      return made;
    });
  }

  // Writes straight to the box, past the providers. A prompt answer already computed does not
  // notice the change.
  static void store(std::string_view key, store::Value value) { uiStateBox()->putValue(store::Key(key), std::move(value)); }
  static store::Value stored(std::string_view key) { return uiStateBox()->getValue(store::Key(key)); }

  // Qt counts a child as visible only while its ancestors are shown too, so the visibility checks
  // need a window that is really on show.
  QWidget& showWindow() {
    window = std::make_unique<QWidget>();
    window->resize(900, 640);
    window->show();
    return *window;
  }

  // With the default delay of 0 the dialog closes as soon as it has given its thanks, which keeps
  // the tests short. Pending events are run once so that showing and focus have settled before the
  // caller looks. The pointer is borrowed, and the dialog can be deleted once it closes.
  FeedbackDialog* openDialog(int closeDelayMs = 0) {
    showWindow();
    FeedbackDialog* dialog = showFeedbackDialog(window.get(), *container, closeDelayMs);
    QCoreApplication::processEvents();
    return dialog;
  }

  // Sends single key events instead of setting the text, so the field reacts as it does to a user
  // and a second call adds to the first.
  static void type(FeedbackDialog* dialog, const QString& text) { QTest::keyClicks(dialog->field(), text); }

  // Keeps the event loop running while it polls, since the server's answer could not reach the
  // dialog otherwise. Gives false after 5 seconds.
  static bool waitForStand(FeedbackDialog* dialog, FeedbackDialogState::Stand stand) {
    return QTest::qWaitFor([&] { return dialog->state().stand == stand; }, 5000);
  }

  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }

  // Members are destroyed in reverse order, so the window goes before the container, and both go
  // before the recorded starts and the server.
  testing::FakeSyncServer server;
  testing::RecordedStarts recorded;
  testing::ScriptedUpdateController* controller = nullptr;
  std::unique_ptr<StateContainer> container;
  std::unique_ptr<QWidget> window;
};

// Each case sets the two stored values, reads the prompt in a new container and then looks at what
// the read left in the box. The limit is inclusive: exactly 5 days already asks, while 119 hours
// does not.
TEST_F(FeedbackTest, AsksFiveDaysAfterTheFirstLookAndNeverAfterAnAnswer) {
  struct Case {
    const char* name;
    std::optional<store::Value> since;
    bool asked;
    bool expected;
    bool sinceRestarts;  // the first look stores the current time
  };
  const std::vector<Case> cases = {
      {"first look", std::nullopt, false, false, true},
      {"unreadable time", store::Value(std::string("soon")), false, false, true},
      {"not a text", store::Value(std::int64_t{12}), false, false, true},
      {"4 days 23 hours", store::Value(hoursAgo(4 * 24 + 23)), false, false, false},
      {"5 days", store::Value(hoursAgo(5 * 24)), false, true, false},
      {"answered", store::Value(hoursAgo(9 * 24)), true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind. Without this the first look would find an old time.
    uiStateBox()->deleteKey(store::Key(kFeedbackSinceKey));
    if (c.since) store(kFeedbackSinceKey, *c.since);
    store(kFeedbackAskedKey, store::Value(c.asked));
    makeContainer();
    // This read also has an effect: with no usable time stored it writes the current one, which
    // the lines below find.
    EXPECT_EQ(container->read(feedbackPromptProvider), c.expected);
    const store::Value sinceValue = stored(kFeedbackSinceKey);
    const auto* since = sinceValue.getIf<std::string>();
    ASSERT_NE(since, nullptr);
    const auto parsed = DateTime::parse(*since);
    ASSERT_TRUE(parsed);
    const std::int64_t ageUs = DateTime::now().microsecondsSinceEpoch() - parsed->microsecondsSinceEpoch();
    // A restarted time is moments old and a kept one at least 119 hours, so one hour tells them
    // apart without depending on the speed of the test.
    EXPECT_EQ(ageUs < kHourUs, c.sinceRestarts);
  }
}

// The stored time moves from 119 to 144 hours ago, past the limit, yet the container repeats its
// first answer. Only a change of the refresh counter makes it look at the box again.
TEST_F(FeedbackTest, TheAnswerStaysUntilTheRefreshIsRaised) {
  store(kFeedbackSinceKey, store::Value(hoursAgo(4 * 24 + 23)));
  EXPECT_FALSE(container->read(feedbackPromptProvider));
  store(kFeedbackSinceKey, store::Value(hoursAgo(6 * 24)));  // as if a day had passed
  EXPECT_FALSE(container->read(feedbackPromptProvider)) << "time passing alone pops nothing up";
  // The number itself has no meaning here; any new value makes the prompt compute again.
  container->notifier(feedbackPromptRefreshProvider).update([](int count) { return count + 1; });
  EXPECT_TRUE(container->read(feedbackPromptProvider));
}

TEST_F(FeedbackTest, TheCardShowsOnlyWhileDueAndIdleAndEitherAnswerHidesItForGood) {
  store(kFeedbackSinceKey, store::Value(hoursAgo(5 * 24)));
  showWindow();
  // The window owns the card. Nothing here calls show: the card makes itself visible when the
  // prompt is due.
  auto* card = new FeedbackPromptCard(*container, window.get());
  // No layout manages the card, so it gets its size by hand before the width is checked.
  card->resize(card->sizeHint());
  QCoreApplication::processEvents();
  ASSERT_TRUE(card->isVisible());
  EXPECT_EQ(card->width(), FeedbackPromptCard::kWidth);
  testing::saveScreenshot(*card, QStringLiteral("feedback_prompt_card_dunkel"));

  // The controller pointer is set by now because the card has had the update controller provider
  // built.
  controller->setPhase(UpdatePhase::ready(testing::offerOf130(), testing::planIn(dataFolder.file("tmp"))));
  EXPECT_FALSE(card->isVisible()) << "the ready card has the corner";
  // Going back to idle brings the card back, so being hidden by a phase does not count as an
  // answer.
  controller->setPhase(UpdatePhase::idle());
  ASSERT_TRUE(card->isVisible());

  QPushButton* share = nullptr;
  QPushButton* notNow = nullptr;
  // One button is known by its text and the other by its tooltip.
  for (QPushButton* button : card->findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("Share your thoughts")) share = button;
    if (button->toolTip() == QStringLiteral("Not now")) notNow = button;
  }
  ASSERT_NE(share, nullptr);
  ASSERT_NE(notNow, nullptr);
  QTest::mouseClick(share, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(stored(kFeedbackAskedKey), store::Value(true));
  auto* route = window->findChild<PlainDialogRoute*>();
  ASSERT_NE(route, nullptr);
  ASSERT_NE(qobject_cast<FeedbackDialog*>(route->dialog()), nullptr);
  // The point is relative to the route, whose corner lies beside the dialog it carries.
  QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));  // outside the dialog
  QCoreApplication::processEvents();
  EXPECT_FALSE(route->isVisible()) << "a click outside closes it without sending";
  EXPECT_TRUE(server.requestsTo("/sync/feedback").empty());

  // "Not now" in a fresh profile state answers the same way.
  store(kFeedbackAskedKey, store::Value(false));
  makeContainer();
  auto* second = new FeedbackPromptCard(*container, window.get());
  QCoreApplication::processEvents();
  ASSERT_TRUE(second->isVisible());
  for (QPushButton* button : second->findChildren<QPushButton*>()) {
    if (button->toolTip() == QStringLiteral("Not now")) QTest::mouseClick(button, Qt::LeftButton);
  }
  // No events are run before this check: the click alone has to hide the card.
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(stored(kFeedbackAskedKey), store::Value(true));
}

// The field ends up with "   Great planner  ", and the server must receive "Great planner". The
// toggle is flipped three times, once by mouse and twice by key, so it ends on the side without a
// reply.
TEST_F(FeedbackTest, SendsTheTrimmedTextWithTheReplyFlagAndThanksThenCloses) {
  FeedbackDialog* dialog = openDialog();
  EXPECT_TRUE(dialog->field()->hasFocus());
  type(dialog, QStringLiteral("   "));
  EXPECT_FALSE(dialog->sendButton()->isEnabled()) << "blanks are no feedback";
  EXPECT_EQ(dialog->replyToggle()->text(), QStringLiteral("You may reply to me"));
  type(dialog, QStringLiteral("Great planner  "));
  QTest::mouseClick(dialog->replyToggle(), Qt::LeftButton, {}, QPoint(100, 5));
  EXPECT_EQ(dialog->replyToggle()->text(), QStringLiteral("Send without my name \u2014 no reply possible"));
  EXPECT_TRUE(dialog->field()->hasFocus()) << "the click took the keys from the text";
  // By keys: Tab reaches the box and Space flips it, there and back.
  EXPECT_EQ(dialog->replyToggle()->focusPolicy(), Qt::TabFocus);
  dialog->replyToggle()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(dialog->replyToggle(), Qt::Key_Space);
  EXPECT_EQ(dialog->replyToggle()->text(), QStringLiteral("You may reply to me"));
  QTest::keyClick(dialog->replyToggle(), Qt::Key_Space);
  EXPECT_EQ(dialog->replyToggle()->text(), QStringLiteral("Send without my name \u2014 no reply possible"));
  testing::saveScreenshot(*dialog, QStringLiteral("feedback_dialog_schreiben_dunkel"));

  QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
  // Checked before the event loop runs again, so the answer cannot have arrived and the dialog
  // still shows the running send.
  EXPECT_EQ(dialog->sendButton()->text(), QStringLiteral("Sending\u2026"));
  EXPECT_FALSE(dialog->sendButton()->isEnabled());
  ASSERT_TRUE(waitForStand(dialog, FeedbackDialogState::Stand::durch));
  testing::saveScreenshot(*dialog, QStringLiteral("feedback_dialog_durch_dunkel"));
  const auto sent = server.requestsTo("/sync/feedback");
  ASSERT_EQ(sent.size(), 1u);
  const auto body = nlohmann::ordered_json::parse(sent[0].body);
  // ordered_json keeps members in the order they were sent, so this comparison fixes the order as
  // well as the set of names.
  std::vector<std::string> members;
  for (const auto& [key, value] : body.items()) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{"text", "reply", "version", "platform"}));
  EXPECT_EQ(body["text"], "Great planner");
  EXPECT_EQ(body["reply"], false);
  EXPECT_EQ(body["platform"], "windows");
  EXPECT_FALSE(sent[0].header("authorization")) << "no account, no token";
  // Its route deletes the closed dialog, so the wait must not read it once gone.
  const QPointer<FeedbackDialog> shown(dialog);
  // The pointer is tested first, and it turns null by itself when the dialog is deleted.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 2000)) << "closes by itself";
}

TEST_F(FeedbackTest, AFailureKeepsTheTextAndALateAnswerChangesNothing) {
  server.on("POST", "/sync/feedback") = {.status = 500, .body = R"({"error":"down"})"};
  // Must come before the dialog opens, as the toggle text checked next names the address of this
  // session.
  container->notifier(syncControllerProvider).adoptSession("ada@example.org", "Ada", "t-1");
  FeedbackDialog* dialog = openDialog();
  EXPECT_EQ(dialog->replyToggle()->text(), QStringLiteral("You may reply to me at ada@example.org"));
  type(dialog, QStringLiteral("Sync is slow"));
  QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
  ASSERT_TRUE(waitForStand(dialog, FeedbackDialogState::Stand::schiefgegangen));
  testing::saveScreenshot(*dialog, QStringLiteral("feedback_dialog_schiefgegangen_dunkel"));
  EXPECT_EQ(dialog->field()->toPlainText(), QStringLiteral("Sync is slow"));
  EXPECT_TRUE(dialog->sendButton()->isEnabled()) << "the user can send again";
  bool failureShown = false;
  // Finds hidden labels too, so the text alone would not prove that the user sees the message.
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    failureShown |= label->isVisible() && label->text().startsWith(QStringLiteral("That didn't go through."));
  }
  EXPECT_TRUE(failureShown);
  EXPECT_THAT(log(), HasSubstr("Rueckmeldung nicht angekommen: "));
  EXPECT_TRUE(server.requestsTo("/sync/feedback").at(0).header("authorization"));

  // The server now takes the request but keeps its answer back, so the dialog can be closed while
  // a send is really under way.
  server.on("POST", "/sync/feedback") = {.held = true};
  QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
  ASSERT_TRUE(server.waitForRequests(server.requests().size() + 1));
  const QPointer<FeedbackDialog> watched(dialog);
  dialog->reject();  // "Not now" while the send runs
  QCoreApplication::processEvents();
  server.on("POST", "/sync/feedback") = {};
  server.releaseHeld();
  // Runs the event loop long enough for the late answer to arrive. The dialog may be deleted or
  // merely hidden by then, but it must not come back.
  QTest::qWait(50);
  EXPECT_TRUE(!watched || !watched->isVisible());
}

TEST_F(FeedbackTest, LightPalettes) {
  // Replaces the theme from SetUp before any widget of this test exists.
  testing::useBundledTheme("hell");
  store(kFeedbackSinceKey, store::Value(hoursAgo(5 * 24)));
  showWindow();
  auto* card = new FeedbackPromptCard(*container, window.get());
  card->resize(card->sizeHint());
  QCoreApplication::processEvents();
  EXPECT_NE(card->graphicsEffect(), nullptr) << "shadows only on light palettes";
  testing::saveScreenshot(*card, QStringLiteral("feedback_prompt_card_hell"));
  FeedbackDialog* dialog = showFeedbackDialog(window.get(), *container, 0);
  QCoreApplication::processEvents();
  // The empty field keeps "Send it" at the faint accent.
  EXPECT_FALSE(dialog->sendButton()->isEnabled());
  const QImage image = dialog->grab().toImage();
  // Four pixels from the left edge at half height, to read the button's fill and not its label.
  const QPoint inButton = dialog->sendButton()->mapTo(dialog, QPoint(4, dialog->sendButton()->height() / 2));
  // The grabbed image counts device pixels: at a ratio of 2, a widget point at x = 10 is found at
  // x = 20.
  const QColor drawn = image.pixelColor(inButton * image.devicePixelRatio());
  const ThemePalette& palette = paletteOf(dialog);
  const QColor accent = resolveAccentColor(palette);
  const QColor under = palette.preset.raised;
  // Mixes 12 percent of the accent into the surface below. A surface channel of 250 and an accent
  // channel of 100 give 220 + 12 = 232. The checks allow 6 steps either way for rounding while
  // painting.
  const auto blended = [](int a, int b) { return static_cast<int>(std::lround(b * 0.12 + a * 0.88)); };
  EXPECT_NEAR(drawn.red(), blended(under.red(), accent.red()), 6);
  EXPECT_NEAR(drawn.green(), blended(under.green(), accent.green()), 6);
  EXPECT_NEAR(drawn.blue(), blended(under.blue(), accent.blue()), 6);
  testing::saveScreenshot(*dialog, QStringLiteral("feedback_dialog_schreiben_hell"));
}

}  // namespace
}  // namespace velmora

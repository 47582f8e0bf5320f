// The connect, join and new-space dialogs in the real frame over a real profile signed in
// offline, opened through the New menu's handler, against the fake sync server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <nlohmann/json.hpp>

#include "app/data/providers/core_providers.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/shell/frame/views/new_menu_button.h"
#include "app/sync/dialogs/views/connect_server_dialog.h"
#include "app/sync/dialogs/views/join_space_dialog.h"
#include "app/sync/dialogs/views/new_space_dialog.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "tests/shell/frame/signed_in_frame_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

// The blanks around the link and its upper-case code are there on purpose: the first test expects
// the join request to carry "k7m2p9qx", so this text shows that the input is trimmed and the code
// put in lower case before it is sent.
constexpr const char* kLink = "  http://127.0.0.1:8790/join/K7M2P9QX ";

// Starts from an active frame with Ada signed in offline, so there is no sync session until a test
// makes one. The helpers reach the dialogs through the frame's widget tree. They rely on settle(),
// which deletes closed dialogs, so that a lookup does not return one that is already done.
class SpaceDialogsTest : public testing::SignedInFrameTest {
 protected:
  SpaceDialogsTest() { showFrame(); }

  // Calls the menu's handler directly, without opening the menu, and settles before the lookup so
  // the dialog exists and its opening animation has ended. The result is null if no dialog of that
  // type hangs under the frame.
  template <class Dialog>
  Dialog* open(const char* choice) {
    carryOutNewMenuChoice(QString::fromLatin1(choice), frame.get(), container);
    settle();
    return frame->findChild<Dialog*>();
  }
  // Looks without settling first, so call it after settle(); a closed dialog that still waits for
  // its deletion would be found too.
  template <class Dialog>
  Dialog* dialog() const {
    return frame->findChild<Dialog*>();
  }
  // The keys add to what the field already holds, so clear it first to replace the text. The
  // settle at the end does not wait for a server reply; callers that need one follow up with
  // waitFor. A null dialog ends this helper, not the calling test.
  void typeAndEnter(SpaceDialog* dialog, const QString& text) {
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->field(), text);
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    settle();
  }
  std::size_t joinRequests() const { return server.requestsTo("/sync/spaces/join").size(); }
  // Pixels of the action button's label, which differ from its fill.
  static int inkPixels(QWidget* button, const QColor& ink) {
    // The loops below run over the image's own size, which can be larger than the widget's on a
    // scaled display.
    const QImage image = button->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The comparison binds weaker than the sums, so each pixel adds 1 or 0. A pixel 13 off in
        // each channel has a distance of 39 and counts, one 14 off has 42 and does not; this
        // admits slightly blended glyph edges.
        count += std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 40;
      }
    }
    return count;
  }
};

TEST_F(SpaceDialogsTest, JoiningWithoutASessionAsksForTheConnectionFirstAndThenJoinsWithTheTypedLink) {
  JoinSpaceDialog* join = open<JoinSpaceDialog>("join");
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->width(), JoinSpaceDialog::kWidth);
  EXPECT_EQ(join->explanation(),
            "Paste the link. If there is no server connection yet, Velmora will tell you after you press Join.");
  EXPECT_TRUE(join->field()->hasFocus());
  EXPECT_THAT(join->field()->placeholderText().toStdString(), ::testing::MatchesRegex(".*:8790/join/[a-z0-9]{8}"));

  typeAndEnter(join, kLink);
  ConnectServerDialog* connect = dialog<ConnectServerDialog>();
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(connect->width(), ConnectServerDialog::kWidth);
  EXPECT_EQ(connect->explanation(), "Confirm your password for ada@example.org so team spaces can sync.");
  EXPECT_EQ(connect->field()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(connect->field()->hasFocus());
  click(connect->cancelButton());
  settle();
  EXPECT_EQ(dialog<ConnectServerDialog>(), nullptr);
  // The pointer must be the same: the first dialog waited behind the connect dialog and still
  // holds the link, which the second Return below sends without typing it again.
  ASSERT_EQ(dialog<JoinSpaceDialog>(), join);
  EXPECT_TRUE(join->isVisible());
  EXPECT_FALSE(join->isBusy());
  EXPECT_TRUE(join->field()->isEnabled());
  // Cancelling must leave the server untouched, with neither a join nor a login request sent.
  EXPECT_EQ(joinRequests(), 0u);
  EXPECT_TRUE(server.requestsTo("/sync/auth/login").empty());

  bringServerUp();
  QTest::keyClick(join->field(), Qt::Key_Return);
  settle();
  connect = dialog<ConnectServerDialog>();
  typeAndEnter(connect, kAdaPassword);
  // The dialog closes and may be deleted while the wait runs the event loop, so it is watched
  // through a QPointer and the raw pointer is not used again.
  const QPointer<JoinSpaceDialog> joining(join);
  ASSERT_TRUE(waitFor([&] { return joining.isNull() || !joining->isVisible(); }));
  ASSERT_EQ(joinRequests(), 1u);
  EXPECT_EQ(Json::parse(server.requestsTo("/sync/spaces/join")[0].body), Json({{"code", "k7m2p9qx"}}));
  const std::vector<Space>& spaces = container.read(spacesProvider);
  // One space is there from the start; the joined one is added behind it and becomes the current
  // one.
  ASSERT_EQ(spaces.size(), 2u);
  EXPECT_EQ(spaces.back().remoteId(), "team-k7m2p9qx");
  EXPECT_EQ(container.read(currentSpaceIdProvider), spaces.back().id());
}

TEST_F(SpaceDialogsTest, AWrongPasswordShowsTheRefusalInRedAndLetsTheUserTryAgain) {
  bringServerUp();
  // Starts as true so that the false expected at the end can only come from the coroutine's
  // result.
  bool connected = true;
  bool finished = false;
  // The lambda captures nothing and takes all it needs as parameters, because the closure is gone
  // after this statement while the coroutine lives on until the dialog closes. The discarded task
  // keeps running, and finished tells when the result has been written.
  static_cast<void>([](QWidget* context, StateContainer& state, bool& result, bool& done) -> QCoro::Task<> {
    result = co_await showConnectServerDialog(context, state);
    done = true;
  }(frame.get(), container, connected, finished));
  settle();
  // Held weakly: a dialog that closed on the refusal is this test's failure, not a read of freed memory.
  const QPointer<ConnectServerDialog> connect = dialog<ConnectServerDialog>();
  ASSERT_FALSE(connect.isNull());
  typeAndEnter(connect, "wrong");
  ASSERT_TRUE(waitFor([&] { return connect.isNull() || !connect->isBusy(); }));
  settle();
  ASSERT_FALSE(connect.isNull()) << "the dialog closed on a wrong password";
  EXPECT_EQ(connect->error(), "Wrong email or password");
  const QLabel* error = connect->findChild<QLabel*>("spaceDialogError");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->palette().color(QPalette::WindowText), QColor(0xEF, 0x44, 0x44));
  EXPECT_TRUE(connect->field()->isEnabled());
  EXPECT_TRUE(connect->actionButton()->isEnabled());
  testing::saveScreenshot(*frame, "connect_server_dialog_error");

  // Escape dismisses it without a result.
  QTest::keyClick(connect->field(), Qt::Key_Escape);
  // Waiting for the coroutine's end also keeps the two locals alive until it has written to them.
  ASSERT_TRUE(waitFor([&] { return finished; }));
  EXPECT_FALSE(connected);
}

TEST_F(SpaceDialogsTest, AJoinErrorStaysInTheDialogAndARaisedFailureLeavesItBusyWithoutEscaping) {
  bringServerUp();
  // The server and the controller get the same token, so the join goes out under a known session
  // and no connect dialog comes up.
  server.addSession("token-ada", kAdaEmail);
  container.notifier(syncControllerProvider).adoptSession(kAdaEmail, "Ada Lovelace", "token-ada");
  settle();
  JoinSpaceDialog* join = open<JoinSpaceDialog>("join");
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->explanation(), "Paste the invite link you were sent.");

  server.on("POST", "/sync/spaces/join") = {.status = 404, .body = R"({"error":"Invite not found"})"};
  typeAndEnter(join, "http://127.0.0.1:8790/join/zzzz0000");
  ASSERT_TRUE(waitFor([&] { return join->error().has_value(); }));
  EXPECT_EQ(join->error(), "Invite not found");
  EXPECT_FALSE(join->isBusy());
  EXPECT_EQ(dialog<ConnectServerDialog>(), nullptr) << "a session needs no connect dialog";

  // Replaces the 404 for the same route. This reply reports success but describes no space, so the
  // join fails in another way than by a refusal with a message to show.
  server.on("POST", "/sync/spaces/join") = {.status = 200, .body = R"({"ok":true})"};
  QTest::keyClick(join->field(), Qt::Key_Return);
  // The dialog stays busy after this failure, so it gives no sign that the attempt is over; the
  // log line is what the test can wait for.
  ASSERT_TRUE(waitFor([&] { return log().find("Beitritt zum Space fehlgeschlagen") != std::string::npos; }));
  settle();
  EXPECT_TRUE(join->isVisible());
  EXPECT_TRUE(join->isBusy());
  // The message of the first attempt was cleared when the second one began.
  EXPECT_EQ(join->error(), std::nullopt);
  EXPECT_FALSE(join->actionButton()->isEnabled());
  EXPECT_EQ(container.read(spacesProvider).size(), 1u);
}

TEST_F(SpaceDialogsTest, ANewSpaceNeedsANameAndBecomesCurrent) {
  NewSpaceDialog* created = open<NewSpaceDialog>("space");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->width(), NewSpaceDialog::kWidth);
  EXPECT_EQ(created->error(), std::nullopt);
  EXPECT_TRUE(created->field()->hasFocus());

  // A name of blanks alone is refused without closing the dialog or storing a space.
  typeAndEnter(created, "   ");
  EXPECT_EQ(dialog<NewSpaceDialog>(), created);
  EXPECT_EQ(container.read(spacesProvider).size(), 1u);

  // Hides the open() helper for the rest of the test. The weak pointer is needed because the
  // settle inside typeAndEnter may already delete the dialog.
  const QPointer<NewSpaceDialog> open(created);
  created->field()->clear();
  typeAndEnter(created, "  Studio ");
  EXPECT_TRUE(open.isNull() || !open->isVisible());
  const std::vector<Space>& spaces = container.read(spacesProvider);
  ASSERT_EQ(spaces.size(), 2u);
  EXPECT_EQ(spaces.back().name(), "Studio");
  EXPECT_EQ(spaces.back().colorIndex(), 0);
  // The new space is local: it has no id on the server, and no join request was made for it.
  EXPECT_FALSE(spaces.back().remoteId());
  EXPECT_EQ(container.read(currentSpaceIdProvider), spaces.back().id());
  EXPECT_TRUE(server.requestsTo("/sync/spaces/join").empty());
}

TEST_F(SpaceDialogsTest, TheDialogsInDarkAndLightWithLabelsInTheAccentsContrastColour) {
  for (const char* preset : {"dunkel", "hell"}) {
    SCOPED_TRACE(preset);
    testing::useBundledTheme(preset);
    frame->update();
    // Worked out after the switch, since paletteOf() gives the theme in force and the accent's
    // contrast colour can differ between the two presets.
    const QColor ink = contrastTextColor(resolveAccentColor(paletteOf()));
    JoinSpaceDialog* join = open<JoinSpaceDialog>("join");
    ASSERT_NE(join, nullptr);
    QTest::keyClicks(join->field(), "http://127.0.0.1:8790/join/k7m2p9qx");
    settle();
    EXPECT_GT(inkPixels(join->actionButton(), ink), 10);
    testing::saveScreenshot(*frame, QStringLiteral("join_space_dialog_%1").arg(preset));
    // The dialog must be gone before the next pass, or open() could find this one instead of the
    // new one.
    join->reject();
    settle();

    NewSpaceDialog* created = open<NewSpaceDialog>("space");
    ASSERT_NE(created, nullptr);
    EXPECT_GT(inkPixels(created->actionButton(), ink), 10);
    testing::saveScreenshot(*frame, QStringLiteral("new_space_dialog_%1").arg(preset));
    created->reject();
    settle();

    bool connected = false;
    static_cast<void>([](QWidget* context, StateContainer& state, bool& result) -> QCoro::Task<> {
      result = co_await showConnectServerDialog(context, state);
    }(frame.get(), container, connected));
    settle();
    ConnectServerDialog* connect = dialog<ConnectServerDialog>();
    ASSERT_NE(connect, nullptr);
    QTest::keyClicks(connect->field(), "secret");
    settle();
    EXPECT_GT(inkPixels(connect->actionButton(), ink), 10);
    testing::saveScreenshot(*frame, QStringLiteral("connect_server_dialog_%1").arg(preset));
    connect->reject();
    settle();
  }
}

}  // namespace
}  // namespace velmora

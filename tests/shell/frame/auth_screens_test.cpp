// The sign-in, code and data-error screens inside the root view, driven by clicks and keys over
// the real sign-in controller, a real temporary data folder and the fake service on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/screens/views/auth_checkbox.h"
#include "app/account/auth/screens/views/auth_link_button.h"
#include "app/account/auth/screens/views/auth_message_line.h"
#include "app/account/auth/screens/views/auth_primary_button.h"
#include "app/account/auth/screens/views/auth_screen.h"
#include "app/account/auth/screens/views/auth_text_field.h"
#include "app/account/auth/screens/views/data_error_button.h"
#include "app/account/auth/screens/views/data_error_screen.h"
#include "app/account/auth/screens/views/data_error_text_box.h"
#include "app/account/auth/screens/views/stay_signed_in_row.h"
#include "app/account/auth/screens/views/terms_checkbox_row.h"
#include "app/account/auth/screens/views/verify_email_screen.h"
#include "app/data/profile/profile_storage.h"
#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/app_root.h"
#include "app/shell/frame/views/page_host.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/external_link.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"
#include "tests/support/linked_container.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Screen = AppRoot::Screen;
using ::testing::HasSubstr;
using testing::finishAnimations;

// Plays a user through the sign-up, code, sign-in and data-error screens and compares the widgets
// with the auth state, the requests the fake server recorded and the files in the data folder. A
// test prepares its files, shows a root, waits for the screen they lead to, fetches its view with
// shown() and then types and clicks. Replies arrive through the event loop, so steps that depend
// on one poll for their result. signUpAsAda() is the shared path to the code screen. A view
// belongs to its root's current screen and is fetched again after a change.
constexpr const char* kAdaEmail = "ada@example.org";
constexpr const char* kPassword = "pass-phrase-4711";

class AuthScreensTest : public testing::ShellTest {
 protected:
  // The service is up, as for a new user's first sign-up.
  AuthScreensTest() { server.on("GET", "/sync/health").status = 200; }
  // One test installs an opener that writes to a local vector; resetting it here keeps that lambda
  // from being called after the vector is gone.
  ~AuthScreensTest() override { setUrlOpener({}); }

  // A shown, active root, as the window holds it.
  std::unique_ptr<AppRoot> showRoot(StateContainer& on) {
    auto root = std::make_unique<AppRoot>(on, VersionGate::ok());
    root->resize(1000, 760);
    root->show();
    root->activateWindow();
    // Keyboard focus exists only in an active window, and focused() relies on it. This is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
    return root;
  }
  static bool waitForScreen(const AppRoot& root, Screen screen) {
    return QTest::qWaitFor([&] { return root.screen() == screen; }, 5000);
  }
  template <class View>
  static View* shown(const AppRoot& root) {
    // Gives null when the root holds a different view, so callers check the pointer before they
    // use it.
    return qobject_cast<View*>(root.content());
  }
  static void type(AuthTextField* field, const QString& text) { QTest::keyClicks(field->edit(), text); }
  static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
  static bool focused(QWidget* widget) { return QApplication::focusWidget() == widget; }

  // A new user's sign-up up to the code screen.
  VerifyEmailScreen* signUpAsAda(AppRoot& root) {
    // Failures come back as null instead of an assertion, since this helper returns a value; the
    // calling test asserts on the result.
    auto* form = shown<AuthScreen>(root);
    if (!form) return nullptr;
    type(form->nameField(), "Ada");
    type(form->signUpEmailField(), kAdaEmail);
    type(form->passwordField(), kPassword);
    // Both passwords must be equal and the terms ticked before the click below, or the form stops
    // the sign-up itself and the code screen never comes.
    type(form->repeatedPasswordField(), kPassword);
    click(form->termsRow()->box());
    click(form->primaryButton());
    if (!waitForScreen(root, Screen::verifyEmail)) return nullptr;
    // The code is "mailed" after the local account exists.
    if (!QTest::qWaitFor([&] { return server.mailedCode(kAdaEmail).has_value(); }, 5000)) return nullptr;
    return shown<VerifyEmailScreen>(root);
  }
  const AuthState& state() { return container.read(authStateProvider); }
};

TEST_F(AuthScreensTest, ANewUserSignsUpTypesTheMailedCodeAndStaysSignedInAtTheNextStart) {
  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::auth));
  auto* form = shown<AuthScreen>(*root);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->mode(), AuthMode::signUp) << "no local accounts yet";
  EXPECT_EQ(form->title(), "Create your account");
  EXPECT_TRUE(QTest::qWaitFor([&] { return focused(form->nameField()->edit()); }, 2000));
  EXPECT_FALSE(form->signInEmailField()->isVisible());

  // Hidden passwords show one bullet per character until the eye is clicked.
  type(form->passwordField(), "abc");
  EXPECT_EQ(form->passwordField()->edit()->displayText(), "•••");
  click(form->showPasswordButton());
  EXPECT_EQ(form->passwordField()->edit()->displayText(), "abc");
  // The one eye button also uncovers the repeated password, which is why the second field is
  // checked after a click beside the first.
  EXPECT_EQ(form->repeatedPasswordField()->edit()->echoMode(), QLineEdit::Normal);
  click(form->showPasswordButton());
  // signUpAsAda() types at the end of what is there: with "abc" left in, the field would hold
  // "abcpass-phrase-4711" and no longer match the repeated password.
  form->passwordField()->edit()->clear();

  VerifyEmailScreen* code = signUpAsAda(*root);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->sentToText(), QString("We sent a six-digit code to\n") + kAdaEmail);
  EXPECT_TRUE(QTest::qWaitFor([&] { return focused(code->codeField()); }, 2000));

  // Nothing is clicked and Enter is not pressed: the sixth digit alone sends the code.
  QTest::keyClicks(code->codeField(), QString::fromStdString(*server.mailedCode(kAdaEmail)));
  ASSERT_TRUE(waitForScreen(*root, Screen::routed));
  EXPECT_EQ(shown<AppFrame>(*root)->pageHost()->location(), "/brainstorm");

  // "Stay signed in" was on: a new start goes straight to the frame.
  root.reset();
  // Imitates a restart on the same data folder. The root goes first, then the open profile is
  // closed, so the fresh container has to find the session and profile on disk instead of in
  // memory.
  closeProfileStorage();
  testing::LinkedContainer fresh;
  useTestServices(fresh);
  std::unique_ptr<AppRoot> next = showRoot(fresh);
  ASSERT_TRUE(waitForScreen(*next, Screen::routed));
  EXPECT_EQ(fresh.read(authStateProvider).account->email(), kAdaEmail);
}

TEST_F(AuthScreensTest, APastedCodeKeepsItsDigitsAndAWrongOneIsEmptiedForTheNext) {
  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::auth));
  VerifyEmailScreen* code = signUpAsAda(*root);
  ASSERT_NE(code, nullptr);
  std::string wrong = *server.mailedCode(kAdaEmail);
  // Changes only the first digit, so the code keeps six digits yet surely differs from the mailed
  // one: 123456 becomes 223456, and 523456 becomes 123456.
  wrong[0] = wrong[0] == '1' ? '2' : '1';

  // Letters typed among the digits never reach the field.
  QTest::keyClicks(code->codeField(), "4a2");
  EXPECT_EQ(code->codeField()->text(), "42");
  code->codeField()->clear();

  // Blanks between the digits go before the length is cut, so all six are checked at once.
  QApplication::clipboard()->setText(QString::fromStdString(wrong.substr(0, 2) + " " + wrong.substr(2, 2) + " " +
                                                            wrong.substr(4, 2)));
  // The clipboard holds eight characters, such as "22 34 56". Cut to six before the blanks went,
  // it would leave only the four digits 2234, and no check would start.
  QTest::keyClick(code->codeField(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return state().error.has_value(); }, 5000));
  // A single request shows that the paste was checked once as a whole and that the body below
  // belongs to it.
  EXPECT_EQ(server.requestsTo("/api/verify.php").size(), 1u);
  EXPECT_THAT(server.requestsTo("/api/verify.php").front().body, HasSubstr("\"" + wrong + "\""));
  EXPECT_EQ(code->errorLine()->text(), "That code is not right. 2 tries left.");
  EXPECT_TRUE(code->errorLine()->isVisible());
  // The error and the emptying of the field need not come at the same moment, so the test waits
  // for the second separately.
  EXPECT_TRUE(QTest::qWaitFor([&] { return code->codeField()->text().isEmpty(); }, 2000));
  EXPECT_TRUE(focused(code->codeField()));
  EXPECT_EQ(root->screen(), Screen::verifyEmail);
  // Brings running animations to their end, so the picture shows the settled screen and not a
  // frame in between.
  finishAnimations(*root);
  testing::saveScreenshot(*root, "auth_code_wrong");

  // More than six digits keep the first six; Enter checks them.
  QTest::keyClicks(code->codeField(), QString::fromStdString(*server.mailedCode(kAdaEmail)) + "99");
  ASSERT_TRUE(waitForScreen(*root, Screen::routed));
}

TEST_F(AuthScreensTest, TheFormStopsASignUpWithUntickedTermsOrDifferentPasswords) {
  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::auth));
  auto* form = shown<AuthScreen>(*root);
  type(form->nameField(), "Ada");
  type(form->signUpEmailField(), kAdaEmail);
  type(form->passwordField(), kPassword);
  type(form->repeatedPasswordField(), "something-else");

  // Both wrong: only the terms speak, then ticking the box takes the line away.
  QTest::keyClick(form->repeatedPasswordField()->edit(), Qt::Key_Return);
  EXPECT_TRUE(form->messageLine()->isVisible());
  EXPECT_EQ(form->messageLine()->text(), "Please accept the Terms of Service and the Privacy Policy.");
  click(form->termsRow()->box());
  EXPECT_FALSE(form->messageLine()->isVisible());

  // With the terms ticked, the submit gets past that check and reaches the comparison of the
  // passwords.
  click(form->primaryButton());
  EXPECT_EQ(form->messageLine()->text(), "The two passwords do not match.");
  // Unticking by the plain words does not bring the terms line back until the next submit.
  QTest::mouseClick(form->termsRow()->words(), Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_FALSE(form->termsRow()->box()->isChecked());
  EXPECT_EQ(form->messageLine()->text(), "The two passwords do not match.");

  // Looks for traces of the sign-up in three places: the state, the server's register requests and
  // the accounts file.
  EXPECT_EQ(state().status, AuthStatus::signedOut);
  EXPECT_TRUE(server.requestsTo("/sync/auth/register").empty());
  EXPECT_FALSE(fs::exists(AccountStore(dataFolder.path()).accountsFilePath())) << "no account was made";
}

TEST_F(AuthScreensTest, SwitchingModesAfterAFailedSignInClearsTheErrorAndBothPasswords) {
  {
    // The account must be on disk before the root is shown, because the form chooses between
    // sign-up and sign-in by whether this computer knows an account.
    const AccountStore files(dataFolder.path());
    files.writeAccountsFile({accountToJson(Account({.id = "ada", .name = "Ada", .email = kAdaEmail,
                                                    .createdAt = DateTime::now(), .emailConfirmed = true}))});
  }
  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::auth));
  auto* form = shown<AuthScreen>(*root);
  EXPECT_EQ(form->mode(), AuthMode::signIn) << "this computer knows an account";
  EXPECT_EQ(form->title(), "Sign in to Velmora");
  EXPECT_FALSE(form->termsRow()->isVisible());
  EXPECT_FALSE(form->repeatedPasswordField()->isVisible());
  finishAnimations(*root);
  testing::saveScreenshot(*root, "auth_sign_in");

  type(form->signInEmailField(), "nobody@example.org");
  type(form->passwordField(), kPassword);
  QTest::keyClick(form->passwordField()->edit(), Qt::Key_Return);
  // Waits for the attempt to end as well as for its error, since the form is used again straight
  // afterwards.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !state().busy && state().error.has_value(); }, 5000));
  EXPECT_TRUE(form->messageLine()->isVisible());
  EXPECT_EQ(form->messageLine()->text(), QString::fromStdString(*state().error));
  EXPECT_EQ(form->signInEmailField()->text(), "nobody@example.org") << "the screen stays with its texts";

  click(form->modeLink());
  EXPECT_EQ(form->mode(), AuthMode::signUp);
  EXPECT_FALSE(form->messageLine()->isVisible());
  // The error is gone from the shared state too, not just hidden in the line, so it cannot show up
  // again with the other mode.
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_TRUE(form->passwordField()->text().isEmpty());
  EXPECT_TRUE(form->repeatedPasswordField()->text().isEmpty());
  click(form->modeLink());
  // Going there and back empties the passwords but keeps the typed address.
  EXPECT_EQ(form->signInEmailField()->text(), "nobody@example.org");
}

TEST_F(AuthScreensTest, SendAgainWaitsForItsRequestAndItsResultReplacesTheNotice) {
  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::auth));
  VerifyEmailScreen* code = signUpAsAda(*root);
  ASSERT_NE(code, nullptr);
  // The sign-up itself has already used this address, so later counts are measured from here.
  const std::size_t mailed = server.requestsTo("/api/signup.php").size();
  // The held reply keeps the request open until releaseHeld(). Without it, "Sending…" could come
  // and go between two polls and the second click would have no running request to meet.
  server.on("POST", "/api/signup.php") = {.body = R"({"ok":true})", .held = true};

  click(code->sendAgainButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 5000));
  EXPECT_EQ(code->sendAgainButton()->text(), "Sending…");
  EXPECT_FALSE(code->sendAgainButton()->isEnabled());
  // This click lands on the disabled button and must not send anything; the request count below
  // proves it.
  click(code->sendAgainButton());
  server.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([&] { return code->noticeLine()->isVisible(); }, 5000));
  EXPECT_EQ(code->noticeLine()->text(), "Sent. Check your inbox again.");
  EXPECT_EQ(code->sendAgainButton()->text(), "Send again");
  EXPECT_EQ(server.requestsTo("/api/signup.php").size(), mailed + 1) << "one request for two clicks";

  server.on("POST", "/api/signup.php") = {.status = 400, .body = R"({"ok":false,"error":"mail_failed"})"};
  click(code->sendAgainButton());
  // The notice line is still visible from the success before, so waiting for it would return at
  // once with the old text. The button becoming enabled again marks the end of this request.
  ASSERT_TRUE(QTest::qWaitFor([&] { return code->sendAgainButton()->isEnabled(); }, 5000));
  EXPECT_EQ(code->noticeLine()->text(), "We could not send the email. Please try again in a moment.");

  click(code->otherAccountButton());
  EXPECT_TRUE(waitForScreen(*root, Screen::auth));
}

TEST_F(AuthScreensTest, TheDataErrorScreenShowsTheFailureAndTryAgainStartsOver) {
  // The log must be open before the screen is built: its path is shown there, and the last check
  // dereferences logFilePath().
  openLogFile(dataFolder.path());
  storeConfirmedSession();
  const AccountStore files(dataFolder.path());
  // The good text is kept so that the file can be repaired later; the stored session stays
  // untouched meanwhile.
  const std::string accounts = testing::readFile(files.accountsFilePath());
  testing::writeFile(files.accountsFilePath(), "{not json");
  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::dataError));
  auto* screen = shown<DataErrorScreen>(*root);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->errorBox()->isVisible());
  EXPECT_EQ(screen->errorBox()->text(), "Could not read your accounts.");
  EXPECT_TRUE(screen->retryButton()->isVisible());
  EXPECT_TRUE(screen->signOutButton()->isVisible());
  EXPECT_FALSE(screen->setAsideButton()->isVisible()) << "no profile was being opened";
  EXPECT_FALSE(screen->setAsideNote()->isVisible());
  EXPECT_TRUE(screen->logLine()->isVisible());
  EXPECT_EQ(screen->logLine()->text(), QString::fromStdString("Log: " + *logFilePath()));

  // Repairing the file before the click lets the retry find both the account and its session, so
  // it leads to the frame and not to the sign-in form.
  testing::writeFile(files.accountsFilePath(), accounts);
  click(screen->retryButton());
  EXPECT_TRUE(waitForScreen(*root, Screen::routed));
}

TEST_F(AuthScreensTest, ABoxThatWillNotOpenIsSetAsideAndTheNextSignInStartsAFreshProfile) {
  const AccountStore files(dataFolder.path());
  const std::string id = files.upsertAccountWithPassword(kAdaEmail, "Ada", kPassword).id();
  // The server gets the same address and password as the local account, so the sign-in at the end
  // of the test can succeed.
  server.addServerAccount(kAdaEmail, kPassword, "Ada");
  // One box of the profile will not open: a folder stands where its file belongs.
  const fs::path folder = profileFolderPath(id);
  // Also creates the profile folder itself. A directory cannot be opened as a file, which makes
  // the failure certain and repeatable.
  fs::create_directories(folder / "tasks.cask");
  // An ordinary file beside the broken box serves as a marker: it has to turn up in the folder
  // that was set aside.
  testing::writeFile((folder / "boards.cask").string(), "");

  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::dataError));
  auto* screen = shown<DataErrorScreen>(*root);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(state().setAsideProfileId, id);
  for (QWidget* part : {static_cast<QWidget*>(screen->retryButton()), static_cast<QWidget*>(screen->signOutButton()),
                        static_cast<QWidget*>(screen->setAsideButton()), static_cast<QWidget*>(screen->setAsideNote())}) {
    EXPECT_TRUE(part->isVisible()) << part->metaObject()->className();
  }
  EXPECT_EQ(screen->setAsideButton()->text(), "Set this profile aside and start fresh");
  testing::saveScreenshot(*root, "auth_data_error");

  // Trying again fails the same way and keeps the offer.
  click(screen->retryButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return state().status == AuthStatus::failed && !state().busy; }, 5000));
  ASSERT_TRUE(waitForScreen(*root, Screen::dataError));
  // The retry may have passed through another screen and built a new view, so the earlier pointer
  // must not be used any more.
  screen = shown<DataErrorScreen>(*root);
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen->setAsideButton()->isEnabled(); }, 5000));
  EXPECT_EQ(state().setAsideProfileId, id);

  click(screen->setAsideButton());
  ASSERT_TRUE(waitForScreen(*root, Screen::auth));
  EXPECT_FALSE(fs::exists(folder));
  std::optional<fs::path> aside;
  // The end of the new name is not known in advance, so the folder is looked up among its siblings
  // by its beginning: for the id "ada" that would be "ada-broken-".
  for (const auto& entry : fs::directory_iterator(folder.parent_path())) {
    if (entry.path().filename().string().starts_with(id + "-broken-")) aside = entry.path();
  }
  ASSERT_TRUE(aside.has_value());
  // The box is still a directory here, so the old profile was moved as it stood, neither repaired
  // nor emptied.
  EXPECT_TRUE(fs::is_directory(*aside / "tasks.cask")) << "the old folder keeps what it held";
  EXPECT_TRUE(fs::exists(*aside / "boards.cask"));

  auto* form = shown<AuthScreen>(*root);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->mode(), AuthMode::signIn) << "the account is still known";
  type(form->signInEmailField(), kAdaEmail);
  type(form->passwordField(), kPassword);
  click(form->primaryButton());
  ASSERT_TRUE(waitForScreen(*root, Screen::routed));
  EXPECT_EQ(openProfileId(), id);
  // The same path held a directory before; a regular file now shows that the box was created anew
  // under the unchanged account id.
  EXPECT_TRUE(fs::is_regular_file(folder / "tasks.cask")) << "a fresh profile under the plain path";
  EXPECT_TRUE(fs::exists(*aside / "tasks.cask"));
}

TEST_F(AuthScreensTest, TheDataErrorScreenCutsALongErrorToFourLines) {
  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::auth));
  // 600 letters without a blank offer no place to break between words, so the box has to wrap
  // inside the word before it can cut.
  const std::string longError(600, 'x');
  container.notifier(authStateProvider)
      .set(AuthState{.status = AuthStatus::failed, .error = "Box could not be read: " + longError, .setAsideProfileId = "ada"});
  // No sign-in is running; the state was set by hand, and the view is expected to be there as soon
  // as set() returns.
  auto* screen = shown<DataErrorScreen>(*root);
  ASSERT_NE(screen, nullptr);
  const QStringList lines = screen->errorBox()->shownLines();
  EXPECT_EQ(lines.size(), DataErrorTextBox::kMaxLines);
  EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << "cut with an ellipsis";
}

TEST_F(AuthScreensTest, TheSignUpScreenDrawsItsButtonInTheAccentAndLinksToThePolicies) {
  std::vector<QUrl> opened;
  // Collects the addresses instead of handing them to the desktop's browser.
  setUrlOpener([&](const QUrl& url) { opened.push_back(url); });
  std::unique_ptr<AppRoot> root = showRoot(container);
  ASSERT_TRUE(waitForScreen(*root, Screen::auth));
  auto* form = shown<AuthScreen>(*root);
  finishAnimations(*root);
  const QImage shot(testing::saveScreenshot(*root, "auth_sign_up"));
  ASSERT_FALSE(shot.isNull());
  // Eight pixels in from the left edge at half height, the point hits the button's fill and not
  // its centred label; mapTo turns it into the root's coordinates.
  const QPoint middle = form->primaryButton()->mapTo(root.get(), QPoint(8, form->primaryButton()->height() / 2));
  // Widget positions are logical pixels, while the image is read in device pixels. At a ratio of
  // 2, the point (330, 400) is read at (660, 800).
  const qreal ratio = shot.devicePixelRatio();
  EXPECT_EQ(shot.pixelColor(QPoint(middle.x() * ratio, middle.y() * ratio)).rgb(),
            resolveAccentColor(paletteOf(form)).rgb());
  EXPECT_EQ(form->primaryButton()->height(), 44);
  EXPECT_LE(form->column()->width(), 360);

  // Activates the links by name, so the test does not depend on where the text layout puts them.
  form->termsRow()->activate("terms");
  form->termsRow()->activate("privacy");
  EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(QString::fromStdString(server.address() + "/terms.php")),
                                       QUrl(QString::fromStdString(server.address() + "/privacy.php"))}));
  EXPECT_FALSE(form->termsRow()->box()->isChecked()) << "the links do not tick the box";
}

}  // namespace
}  // namespace velmora

// The profile page in the settings dialog of the real frame, over a real profile signed in
// offline, with the sync server faked: reached from the sidebar, its picture and both modes of
// the account dialog.
#include "app/account/settings/profile/views/profile_settings_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <nlohmann/json.hpp>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/account/settings/profile/views/account_dialog.h"
#include "app/account/settings/profile/views/account_password_field.h"
#include "app/account/settings/profile/views/profile_picture_button.h"
#include "app/ui/settings/views/settings_button.h"
#include "app/account/settings/window/views/settings_dialog.h"
#include "app/account/settings/window/views/settings_nav_row.h"
#include "app/account/settings/window/views/settings_navigation.h"
#include "app/account/settings/window/views/settings_view.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/shell_pages.h"
#include "app/shell/sidebar/sidebar_areas.h"
#include "app/shell/sidebar/views/sidebar_panel.h"
#include "app/shell/sidebar/views/sidebar_panel_content.h"
#include "app/shell/sidebar/views/sidebar_settings_entry.h"
#include "app/sync/dialogs/views/join_space_dialog.h"
#include "app/sync/dialogs/views/new_space_dialog.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "app/ui/widgets/avatar.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/update/feedback/views/feedback_dialog.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/answered_file_chooser.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

constexpr const char* kAdaPassword = "lovelace-1843";

// Starts each case with Ada signed in offline and an active frame on screen. The cases reach the
// page by clicks, as a user does, and call useServerSession only where the sync server has to know
// her. Whatever a click sets going is either settled at once or awaited with a time limit.
class ProfileSettingsPageTest : public testing::ShellTest {
 protected:
  ProfileSettingsPageTest() {
    // The chooser answers file dialogs from its openFile function, which a case replaces to count
    // the openings or to name a file.
    chooser = &testing::answerFileDialogs(container);
    // No case here waits for a time limit, and an upload through the fake service can outlast
    // the shell tests' short request limit on a loaded machine or under the sanitizers.
    container.override(serviceSettingsProvider, [this](Ref&) {
      using namespace std::chrono_literals;
      return ServiceSettings{.baseAddress = server.address(),
                             .syncLimits = {.request = 10s, .watch = 400ms, .health = 200ms},
                             .codeServiceLimit = 2000ms};
    });
    // The account and its session file have to be in the data folder before authController starts,
    // because nobody types a password here: the controller can only sign in from what it finds
    // there.
    const AccountStore files(dataFolder.path());
    const Account ada = files.upsertAccountWithPassword("ada@example.org", "Ada Lovelace", kAdaPassword, false);
    files.writeSessionFile(ada.id(), DateTime::now());
    authController(container);
    // The sign-in ends asynchronously, and the frame is built only afterwards, so no case meets a
    // frame that is still signed out.
    EXPECT_TRUE(QTest::qWaitFor([this] { return container.read(authStateProvider).status == AuthStatus::signedIn; },
                                5000));
    router = std::make_unique<AppRouter>("/home");
    // The sidebar's Settings entry reaches the dialog through this action. Without it the click in
    // openProfilePage would find no dialog to continue with.
    SidebarActions actions{.openSettings = [this](QWidget* context) { openSettingsDialog(context, container); }};
    frame = std::make_unique<AppFrame>(container, *router, PageTable{}, actions);
    frame->resize(1280, 760);
    frame->show();
    frame->activateWindow();
    // The cases check the focus widget and type into fields, and Qt gives a widget the focus only
    // inside an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    settle();
  }
  // The frame is destroyed while the router and the container it was given still exist. Objects
  // waiting for deleteLater are then removed explicitly, before the members of the base class go.
  ~ProfileSettingsPageTest() override {
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Handling one event may post another, hence the repeated rounds. Animations are moved to their
  // end after the first rounds have had the chance to start them, and the last round delivers what
  // their end has posted. With no frame only the events are processed.
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (frame) testing::finishAnimations(*frame);
    QCoreApplication::processEvents();
  }
  // The fatal assertion leaves only this helper: a null widget is recorded as a failure without a
  // crash, and the calling test goes on.
  static void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }
  // Sidebar, its Settings entry, then the navigation's Profile row.
  ProfileSettingsPage* openProfilePage() {
    selectSidebarArea(container, SidebarArea::boards);
    settle();
    click(frame->sidebarPanel()->content()->settingsEntry());
    settle();
    auto* dialog = frame->findChild<SettingsDialog*>();
    // ASSERT macros need a function returning void, so a missing dialog is passed on as null for
    // the caller to assert. The cast at the end gives null as well when the section shown is not
    // the profile page.
    if (!dialog) return nullptr;
    click(dialog->view()->navigation()->row(SettingsSection::profile));
    settle();
    return qobject_cast<ProfileSettingsPage*>(dialog->view()->sectionPage());
  }
  // Searches all descendants of the frame, so it serves both modes of the dialog. It gives null
  // while none exists.
  AccountDialog* accountDialog() const { return frame->findChild<AccountDialog*>(); }
  // Makes the server and the program agree on one session: the fake server learns the account
  // first, then the token for it, and the sync controller adopts that same token. The e-mail and
  // password equal those of the local account, so both sides mean the same person.
  void useServerSession() {
    server.addServerAccount("ada@example.org", kAdaPassword, "Ada Lovelace");
    server.addSession("token-ada", "ada@example.org");
    container.notifier(syncControllerProvider).adoptSession("ada@example.org", "Ada Lovelace", "token-ada");
    settle();
  }
  // The keys are added to the text already in the field, so a second entry needs a clear() first.
  static void type(AccountPasswordField* field, const QString& text) {
    field->setFocus();
    QTest::keyClicks(field, text);
  }

  // Declared before the frame, which holds on to it, so that it is also destroyed after the frame.
  std::unique_ptr<AppRouter> router;
  testing::AnsweredFileChooser* chooser = nullptr;
  std::unique_ptr<AppFrame> frame;
};

// One page is watched across both states: it is opened without a session, and the session arrives
// while it is shown, so tooltip, dimming and click must all change without reopening it.
TEST_F(ProfileSettingsPageTest, ThePageShowsWhoIsSignedInAndThePictureIsDimmedWithoutASession) {
  ProfileSettingsPage* page = openProfilePage();
  ASSERT_NE(page, nullptr);
  testing::saveScreenshot(*frame, "profile-settings-page");
  ProfilePictureButton* picture = page->pictureButton();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->toolTip(), "Sign in to set one");
  int chosen = 0;
  // Returning no path ends the choice there, so the counter shows only whether a file dialog was
  // asked for.
  chooser->openFile = [&](const std::string&) {
    ++chosen;
    return std::optional<std::string>();
  };
  click(picture);
  EXPECT_EQ(chosen, 0) << "without a session a click does nothing";
  // Has to be grabbed before the session arrives. The centre is mapped into the frame's
  // coordinates, so the dimmed and the full picture are compared at the same point.
  const QImage dimmed = frame->grab().toImage();
  const QPoint centre = picture->mapTo(frame.get(), picture->avatar()->geometry().center());

  useServerSession();
  EXPECT_EQ(picture->toolTip(), "Change profile picture");
  const QImage full = frame->grab().toImage();
  // Taken 8 pixels left of the button's corner, where the page's own background shows.
  const QColor page_ = frame->grab().toImage().pixelColor(picture->mapTo(frame.get(), QPoint(0, 0)) - QPoint(8, 0));
  // Dimmed, the avatar's colour lies halfway to what is behind it.
  const auto distance = [&](const QColor& c) {
    return std::abs(c.red() - page_.red()) + std::abs(c.green() - page_.green()) + std::abs(c.blue() - page_.blue());
  };
  // In whole numbers this asks for less than 70 percent of the full distance, which leaves room
  // for rounding around the expected half. With a full distance of 200 a dimmed one of 100 passes
  // (1000 < 1400), and an undimmed 200 fails (2000 < 1400). An avatar of the background's colour
  // fails too, since 0 is not less than 0.
  EXPECT_LT(distance(dimmed.pixelColor(centre)) * 10, distance(full.pixelColor(centre)) * 7);
  click(picture);
  EXPECT_EQ(chosen, 1);
}

// The page is open before the space exists, so the picture can only arrive through the page
// following the provider. The first check makes sure that it was not there from the start.
TEST_F(ProfileSettingsPageTest, ThePictureFollowsLaterChangesOfTheSpacesMembers) {
  ProfileSettingsPage* page = openProfilePage();
  ASSERT_NE(page, nullptr);
  Avatar* avatar = page->pictureButton()->avatar();
  EXPECT_EQ(avatar->imageSource().kind, AvatarImageSource::Kind::none);

  // A sync brings a team space in which Ada (e-mail in other letter case) has a picture.
  const QString picture = QString::fromStdString(dataFolder.file("ada.png"));
  container.read(spaceRepositoryProvider)
      .saveSpace(Space({.id = "team", .name = "Team", .isPersonal = false, .createdAt = DateTime::now(),
                        .members = {SpaceMember({.id = "u-ada", .name = "Ada", .email = "ADA@example.org",
                                                 .role = "owner", .pending = false,
                                                 .avatar = picture.toStdString()})}}));
  // The space was written straight to the repository, so the notifier is told to read it again and
  // pass the change on to the page.
  container.notifier(spacesProvider).reloadSpaces();
  settle();
  // Only the kind and the place of the source are compared. This case writes no image to that
  // path.
  EXPECT_EQ(avatar->imageSource().kind, AvatarImageSource::Kind::file);
  EXPECT_EQ(avatar->imageSource().location, picture);
}

// The session comes first because the button ignores clicks without one. Both files go through the
// same button, one after the other.
TEST_F(ProfileSettingsPageTest, AChosenPictureReachesTheServerAndAnUnreadableOneEndsWithItsError) {
  useServerSession();
  ProfileSettingsPage* page = openProfilePage();
  ASSERT_NE(page, nullptr);
  ProfilePictureButton* picture = page->pictureButton();
  const std::string png = dataFolder.file("me.PNG");
  // The content is no real image. It only has to arrive unchanged, and its first byte lies outside
  // ASCII, so treating it as text on the way would show.
  testing::writeFile(png, "\x89PNG-bytes");
  struct Case {
    std::string path;
    std::optional<QString> message;
  };
  // The failing file comes first, so the success after it also proves that the old error message
  // is cleared.
  for (const Case& c : {Case{dataFolder.file("missing.png"), QString("Could not read the picture.")},
                        Case{png, std::nullopt}}) {
    chooser->openFile = [&](const std::string&) { return std::optional(c.path); };
    click(picture);
    // The upload runs asynchronously, and the message is final only once the button is no longer
    // busy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->isBusy(); }, 5000));
    EXPECT_EQ(picture->message(), c.message) << c.path;
  }
  // Two clicks but one request: the missing file was given up before anything was sent.
  ASSERT_EQ(server.requestsTo("/sync/me/avatar").size(), 1u);
  const auto body = nlohmann::json::parse(server.requestsTo("/sync/me/avatar").at(0).body);
  // The file is called me.PNG, so the type has to come out right in spite of the upper-case
  // ending.
  EXPECT_EQ(body.at("typ"), "image/png");
  EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(body.at("data").get<std::string>())), "\x89PNG-bytes");
}

// The two failures come at different stages: a wrong repetition is refused within the dialog,
// while a wrong current password needs the operation to run. The first attempt has both faults and
// must report only the repetition.
TEST_F(ProfileSettingsPageTest, ThePasswordDialogChecksTheRepetitionBeforeAnythingAndShowsTheOperationsError) {
  ProfileSettingsPage* page = openProfilePage();
  ASSERT_NE(page, nullptr);
  click(page->changePasswordButton());
  settle();
  // A guarded pointer, because the dialog may be deleted once it closes and the last wait still
  // asks about it.
  QPointer<AccountDialog> dialog = accountDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), dialog->fields().at(0)) << "the first field has the focus";
  QSignalSpy busy(dialog.data(), &AccountDialog::busyChanged);
  type(dialog->fields().at(0), "wrong-current");
  type(dialog->fields().at(1), "new-password-1");
  type(dialog->fields().at(2), "new-password-2");
  click(dialog->primaryButton());
  EXPECT_EQ(dialog->error(), "The two passwords do not match.");
  EXPECT_EQ(busy.count(), 0) << "a mismatch never shows busy";
  EXPECT_EQ(dialog->fields().at(1)->text(), "new-password-1") << "the fields are kept";

  // Only the repetition is typed again, as the other two fields were kept. The wrong current
  // password is therefore now the one fault left.
  dialog->fields().at(2)->clear();
  type(dialog->fields().at(2), "new-password-1");
  // Return in the last field has to submit just as the primary button does.
  QTest::keyClick(dialog->fields().at(2), Qt::Key_Return);
  // An error alone is not enough to wait for, since the text of the mismatch may still stand
  // there. The operation also has to be over before the new text is read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->error().has_value() && !dialog->isBusy(); }, 5000));
  EXPECT_EQ(dialog->error(), "Your current password is wrong.");
  // One change to busy and one back, both from the second attempt, since the count was still 0
  // after the first.
  EXPECT_EQ(busy.count(), 2);
  testing::saveScreenshot(*frame, "account-dialog-change-password");

  click(dialog->cancelButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }));
}

// The password is right, so the refusal comes from the missing server session alone, and the
// account must stay signed in after it.
TEST_F(ProfileSettingsPageTest, TheDeleteDialogShowsTheRefusalAndAClickOutsideClosesIt) {
  ProfileSettingsPage* page = openProfilePage();
  ASSERT_NE(page, nullptr);
  click(page->deleteAccountButton());
  settle();
  QPointer<AccountDialog> dialog = accountDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->fields().size(), 1);
  type(dialog->fields().at(0), kAdaPassword);
  click(dialog->primaryButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->error().has_value(); }, 5000));
  EXPECT_EQ(dialog->error(), "No connection. Deleting an account needs the internet.");
  EXPECT_EQ(container.read(authStateProvider).status, AuthStatus::signedIn);
  testing::saveScreenshot(*frame, "account-dialog-delete");
  // The panel shadows lie just below the box on the barrier (painted on light presets only).
  ASSERT_NE(PanelShadow::of(*dialog), nullptr);
  EXPECT_EQ(PanelShadow::of(*dialog)->boxRect().size(), dialog->size());
  // The painter is a sibling of the dialog on the barrier and not its child, because a child would
  // be clipped to the box and could not paint around it.
  EXPECT_EQ(PanelShadow::of(*dialog)->painterWidget()->parentWidget(), dialog->parentWidget());
  testing::useBundledTheme("hell");
  settle();
  testing::saveScreenshot(*frame, "account-dialog-delete-light");

  QWidget* barrier = dialog->parentWidget();
  ASSERT_NE(barrier, nullptr);
  // The box lies in the middle of the barrier, so a point 4 pixels from its corner is outside the
  // box.
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }));
}

// Sign-out comes last because it takes the settings dialog away, and the page belongs to that
// dialog: after the click the page pointer must not be used any more.
TEST_F(ProfileSettingsPageTest, WriteOpensTheFeedbackDialogAndSignOutClosesTheSettingsFirst) {
  ProfileSettingsPage* page = openProfilePage();
  ASSERT_NE(page, nullptr);
  click(page->writeButton());
  settle();
  QPointer<FeedbackDialog> feedback = frame->findChild<FeedbackDialog*>();
  ASSERT_NE(feedback, nullptr);
  feedback->reject();
  // The feedback dialog has to be gone before the page beneath it is clicked again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return feedback.isNull() || !feedback->isVisible(); }));

  QPointer<SettingsDialog> settings = frame->findChild<SettingsDialog*>();
  click(page->signOutButton());
  // Checked directly after the click with no wait between, so the dialog must close within the
  // click itself. The sign-out may take longer and is awaited below.
  EXPECT_TRUE(settings.isNull() || !settings->isVisible()) << "the dialog closes before the sign-out";
  ASSERT_TRUE(QTest::qWaitFor([&] { return container.read(authStateProvider).status == AuthStatus::signedOut; }));
}

// Both dialogs open from the same page, which stays open beneath the first one and is used again
// after it. The second is left open and goes with the frame in the destructor.
TEST_F(ProfileSettingsPageTest, TheTeamSpacesRowsOpenTheJoinAndNewSpaceDialogs) {
  ProfileSettingsPage* page = openProfilePage();
  ASSERT_NE(page, nullptr);
  click(page->joinSpaceButton());
  settle();
  QPointer<JoinSpaceDialog> join = frame->findChild<JoinSpaceDialog*>();
  ASSERT_NE(join, nullptr);
  join->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return join.isNull() || !join->isVisible(); }));

  click(page->newSpaceButton());
  settle();
  EXPECT_NE(frame->findChild<NewSpaceDialog*>(), nullptr);
}

}  // namespace
}  // namespace velmora

// Deleting the account as a user does it: the routed application inside the root view, signed in
// with a server session and the local API on, the settings dialog from the sidebar's rail and the
// account dialog over it. Afterwards nothing of the profile is left talking or answering.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/account/settings/profile/views/account_dialog.h"
#include "app/account/settings/profile/views/account_password_field.h"
#include "app/account/settings/profile/views/profile_settings_page.h"
#include "app/ui/settings/views/settings_button.h"
#include "app/account/settings/window/views/settings_dialog.h"
#include "app/account/settings/window/views/settings_nav_row.h"
#include "app/account/settings/window/views/settings_navigation.h"
#include "app/account/settings/window/views/settings_view.h"
#include "app/api/local_api_links.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/log_file.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/app_root.h"
#include "app/shell/sidebar/views/sidebar_icon_button.h"
#include "app/shell/sidebar/views/sidebar_panel.h"
#include "app/shell/sidebar/views/sidebar_rail.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/finish_animations.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kDeletedAccountEmail = "ada@example.org";
constexpr const char* kDeletedAccountPassword = "lovelace-1843";
constexpr const char* kToken = "token-ada";

class AccountDeletionTest : public testing::ShellTest {
 protected:
  AccountDeletionTest() {
    openLogFile(dataFolder.path());
    server.on("GET", "/sync/health").status = 200;
    server.addServerAccount(kDeletedAccountEmail, kDeletedAccountPassword, "Ada Lovelace");
    server.addSession(kToken, kDeletedAccountEmail);
    linkLocalApi(container, 0);
    const AccountStore files(dataFolder.path());
    ada = files.upsertAccountWithPassword(kDeletedAccountEmail, "Ada Lovelace", kDeletedAccountPassword).id();
    // The profile as an earlier run left it: connected to the server, its local API on.
    openProfileStorage(ada);
    uiStateBox()->putValue(kSyncTokenKey, store::Value(kToken));
    uiStateBox()->putValue(kSyncAccountNameKey, store::Value("Ada Lovelace"));
    uiStateBox()->putValue(kSyncAccountEmailKey, store::Value(kDeletedAccountEmail));
    uiStateBox()->putValue(kHttpApiEnabledKey, store::Value(true));
    closeProfileStorage();
  }
  ~AccountDeletionTest() override {
    root.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    appRouter().go("/brainstorm");  // the process-wide router as the other tests expect it
  }

  void settle() {
    QCoreApplication::processEvents();
    if (root) testing::finishAnimations(*root);
    QCoreApplication::processEvents();
  }
  static void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }
  static bool apiAnswersOn(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    return socket.waitForConnected(500);
  }

  std::string ada;
  std::unique_ptr<AppRoot> root;
};

TEST_F(AccountDeletionTest, TheDialogDeletesTheAccountAndNothingOfTheProfileTalksOrAnswersAfterwards) {
  root = std::make_unique<AppRoot>(container, VersionGate::ok());
  root->resize(1280, 760);
  root->show();
  root->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return root->screen() == AppRoot::Screen::routed; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.live().openConnectionCount() == 1; }, 5000))
      << "sync is connected with the profile's session";
  ASSERT_TRUE(localApiServer(container)->isRunning());
  const quint16 apiPort = localApiServer(container)->port();
  ASSERT_TRUE(apiAnswersOn(apiPort));

  QPointer<AppFrame> frame = qobject_cast<AppFrame*>(root->content());
  ASSERT_NE(frame, nullptr);
  settle();
  click(frame->sidebarPanel()->rail()->settingsButton());
  settle();
  QPointer<SettingsDialog> settings = root->findChild<SettingsDialog*>();
  ASSERT_NE(settings, nullptr);
  click(settings->view()->navigation()->row(SettingsSection::profile));
  settle();
  auto* page = qobject_cast<ProfileSettingsPage*>(settings->view()->sectionPage());
  ASSERT_NE(page, nullptr);
  click(page->deleteAccountButton());
  settle();
  QPointer<AccountDialog> dialog = root->findChild<AccountDialog*>();
  ASSERT_NE(dialog, nullptr);
  AccountPasswordField* password = dialog->fields().at(0);
  password->setFocus();
  QTest::keyClicks(password, kDeletedAccountPassword);
  click(dialog->primaryButton());

  // The password is checked with the full key derivation before the server is asked: on a busy
  // machine an unoptimised build takes seconds for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return root->screen() == AppRoot::Screen::auth; }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !openProfileId().has_value(); }, 5000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(settings.isNull());
  EXPECT_TRUE(dialog.isNull());
  EXPECT_FALSE(server.hasServerAccount(kDeletedAccountEmail));
  EXPECT_FALSE(fs::exists(profileFolderPath(ada))) << "set aside";
  EXPECT_EQ(container.read(authStateProvider).status, AuthStatus::signedOut);
  EXPECT_TRUE(container.read(authStateProvider).accounts.empty());

  // Nothing talks to the server any more, and the local API is gone with its port.
  EXPECT_FALSE(container.notifier(syncControllerProvider).state().token.has_value());
  EXPECT_TRUE(server.live().waitForOpenConnections(0, 2000));
  const std::size_t requestsAfter = server.requests().size();
  const int liveConnectionsAfter = server.live().connectionCount();
  QTest::qWait(1500);  // longer than a watch's limit and the first live reconnect
  EXPECT_EQ(server.requests().size(), requestsAfter);
  EXPECT_EQ(server.live().connectionCount(), liveConnectionsAfter);
  EXPECT_FALSE(localApiServer(container)->isRunning());
  EXPECT_FALSE(apiAnswersOn(apiPort));

  EXPECT_THAT(testing::readFile(dataFolder.file("velmora.log")), HasSubstr("Konto gelöscht, Daten liegen unter: "));
  EXPECT_THAT(testing::readFile(dataFolder.file("velmora.log")), Not(HasSubstr("ERROR")));
}

}  // namespace
}  // namespace velmora

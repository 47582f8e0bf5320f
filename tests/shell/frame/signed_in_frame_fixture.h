#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <memory>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/data/accounts/account_store.h"
#include "app/platform/log_file.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/shell_pages.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/finish_animations.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora::testing {

// The real frame over plain pages, signed in offline with a saved session of Ada (the fake
// sync server is down until a test brings it up), so there is no server session at first.
class SignedInFrameTest : public ShellTest {
 protected:
  static constexpr const char* kAdaEmail = "ada@example.org";
  static constexpr const char* kAdaPassword = "lovelace-1843";

  SignedInFrameTest() {
    openLogFile(dataFolder.path());
    const AccountStore files(dataFolder.path());
    const Account ada = files.upsertAccountWithPassword(kAdaEmail, "Ada Lovelace", kAdaPassword, false);
    files.writeSessionFile(ada.id(), DateTime::now());
    authController(container);
    EXPECT_TRUE(QTest::qWaitFor([this] { return container.read(authStateProvider).status == AuthStatus::signedIn; },
                                5000));
  }
  ~SignedInFrameTest() override {
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Makes the frame at its first call, so what happened before is not seen by it.
  void showFrame() {
    if (!frame) {
      PageTable pages;
      for (const auto& [location, factory] : shellPages()) {
        pages[location] = [](StateContainer&) -> QWidget* { return new EmptyPage; };
      }
      router = std::make_unique<AppRouter>("/home");
      frame = std::make_unique<AppFrame>(container, *router, std::move(pages));
    }
    frame->resize(1280, 760);
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    settle();
  }
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (frame) finishAnimations(*frame);
    QCoreApplication::processEvents();
    // Closed dialogs go, so a lookup finds only those still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The sync server comes up and knows Ada's account.
  void bringServerUp() {
    server.on("GET", "/sync/health").status = 200;
    server.addServerAccount(kAdaEmail, kAdaPassword, "Ada Lovelace");
  }
  std::string log() const { return readFile(dataFolder.file("velmora.log")); }
  bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
  static void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }

  std::unique_ptr<AppRouter> router;
  std::unique_ptr<AppFrame> frame;
};

}  // namespace velmora::testing

#pragma once

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <string>

#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/shell_pages.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/finish_animations.h"

namespace velmora::testing {

// The frame over a real open profile with plain pages (or the test's own), so that what the
// sidebar does is all that changes the state the tests watch.
class SidebarTest : public ShellTest {
 protected:
  SidebarTest() { openProfileStorage("ada"); }
  ~SidebarTest() override {
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static PageTable plainPages() {
    PageTable pages;
    for (const auto& [location, factory] : shellPages()) {
      pages[location] = [](StateContainer&) -> QWidget* { return new EmptyPage; };
    }
    return pages;
  }

  AppFrame& showFrame(const std::string& location, PageTable pages = plainPages()) {
    router = std::make_unique<AppRouter>(location);
    SidebarActions actions;
    actions.openSettings = [this](QWidget*) { ++settingsOpened; };
    frame = std::make_unique<AppFrame>(container, *router, std::move(pages), actions);
    frame->resize(1280, 720);
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    settle();
    return *frame;
  }

  // Runs what waits for the next frame, and lets every animation reach its end.
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (frame) finishAnimations(*frame);
    QCoreApplication::processEvents();
  }

  static void click(QWidget* widget, QPoint at = QPoint()) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
  }

  std::unique_ptr<AppRouter> router;
  std::unique_ptr<AppFrame> frame;
  int settingsOpened = 0;
};

}  // namespace velmora::testing

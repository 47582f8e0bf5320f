#pragma once

#include <memory>

#include <QWidget>

#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "tests/canvas/screen/canvas_page_window.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora::testing {

// The canvas page over a real profile with brainstorm "b" selected, shown in its own window on
// the bundled theme; a test that switches the theme holds its subscription in `theme`.
class CanvasPageTest : public CanvasProfileTest {
 protected:
  static void SetUpTestSuite() { useBundledTheme(); }

  void SetUp() override {
    CanvasProfileTest::SetUp();
    putBrainstorm("b");
    select("b");
  }
  void TearDown() override {
    window.reset();
    runCanvasFrame();
    theme = Subscription();
    useBundledTheme();
    CanvasProfileTest::TearDown();
  }

  BrainstormCanvas& showPage() {
    page = showCanvasPageIn(window, container);
    return *page;
  }

  std::unique_ptr<QWidget> window;
  BrainstormCanvas* page = nullptr;
  Subscription theme;
};

}  // namespace velmora::testing

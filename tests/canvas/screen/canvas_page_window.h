#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "app/canvas/screen/views/brainstorm_canvas.h"

namespace velmora::testing {

// Lets the frame's queued steps run (the page's after-frame work).
inline void runCanvasFrame() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The canvas page filling a new active window of 1000 × 700, after its first frame.
inline BrainstormCanvas* showCanvasPageIn(std::unique_ptr<QWidget>& window, StateContainer& container) {
  window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* page = new BrainstormCanvas(container, QStringLiteral(VELMORA_TEST_DATA_DIR), window.get());
  layout->addWidget(page);
  window->resize(1000, 700);
  window->show();
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  runCanvasFrame();
  return page;
}

}  // namespace velmora::testing

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// Widgets need a QApplication; without a display the tests draw on the offscreen platform.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}

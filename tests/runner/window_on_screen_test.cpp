// Runs the real executable on a virtual X screen: the main window, and the already-running
// screen of a second start on the same data folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <cstdlib>
#include <functional>

#include "tests/fakes/fake_sync_server.h"
#include "tests/runner/polling.h"
#include "tests/runner/virtual_screen.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using testing::readFile;
using testing::VirtualScreen;

void saveScreen(const QImage& image, const QString& name) {
  const char* folder = std::getenv("VELMORA_SCREENS_DIR");
  const QString path = QString::fromUtf8(folder ? folder : "screens");
  QDir().mkpath(path);
  image.save(path + "/" + name + ".png");
}

// What the screen shows in the window once two grabs in a row agree (the window has drawn).
QImage settledGrab(VirtualScreen& screen, std::uint32_t window, const std::function<bool(const QImage&)>& ready) {
  QImage previous;
  QImage settled;
  testing::waitFor([&] {
    const QImage now = screen.grab(window);
    if (!now.isNull() && now == previous && ready(now)) settled = now;
    previous = now;
    return !settled.isNull();
  });
  return settled;
}

int pixelsNear(const QImage& image, const QRect& area, QColor colour, int tolerance) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance) {
        ++n;
      }
    }
  }
  return n;
}

TEST(WindowOnScreen, ShowsTheMainWindowAndForASecondStartTheAlreadyRunningScreen) {
  VirtualScreen screen;
  ASSERT_TRUE(screen.running()) << "Xvfb could not be started";
  testing::TempDataFolder dataFolder;
  // The program's service, faked on 127.0.0.1 and named by the environment instead of the build.
  testing::FakeSyncServer service;
  const std::vector<std::string> environment{"VELMORA_DATA_DIR=" + dataFolder.path(), "QT_QPA_PLATFORM=xcb",
                                             screen.displayVariable(),
                                             "VELMORA_SERVICE_BASE_ADDRESS=" + service.address()};

  const int first = testing::startProgram(VELMORA_EXECUTABLE, {}, environment);
  ASSERT_TRUE(testing::waitFor([&] { return screen.viewableWindows("Velmora").size() == 1; }));
  const std::uint32_t mainWindow = screen.viewableWindows("Velmora").front();
  EXPECT_EQ(screen.geometry(mainWindow), QRect(10, 10, 1280, 720));
  // An empty data folder asks for a sign-up: after the short start-up outline, the form's column
  // in the middle with its button in the accent.
  const QRect column(460, 60, 360, 600);
  const QColor accent("#8B5CF6");
  const QImage mainShot = settledGrab(screen, mainWindow, [&](const QImage& image) {
    return pixelsNear(image, column, accent, 24) > 2000;
  });
  ASSERT_FALSE(mainShot.isNull());
  saveScreen(mainShot, "runner_main_window");
  EXPECT_GT(pixelsNear(mainShot, column, Qt::white, 60), 200) << "the title and the field labels";
  EXPECT_EQ(pixelsNear(mainShot, QRect(0, 0, 400, 720), accent, 24), 0) << "nothing beside the column";
  EXPECT_EQ(mainShot.pixelColor(1100, 8), mainShot.pixelColor(1100, 400)) << "no top bar before the sign-in";
  // Without a session the start asks the service nothing; the version check is the one request.
  ASSERT_TRUE(service.waitForRequests(1, 20000));
  for (const testing::FakeSyncServer::Request& request : service.requests()) {
    EXPECT_EQ(request.path, "/api/version.php") << request.method << " " << request.path;
  }

  const int second = testing::startProgram(VELMORA_EXECUTABLE, {}, environment);
  ASSERT_TRUE(testing::waitFor([&] { return screen.viewableWindows("Velmora").size() == 2; }));
  const std::uint32_t secondWindow = screen.viewableWindows("Velmora").back();  // on top
  ASSERT_NE(secondWindow, mainWindow);
  EXPECT_EQ(screen.geometry(secondWindow), QRect(10, 10, 1280, 720));
  const QRect middle(340, 300, 600, 120);
  // The first window's sign-in screen also has white text in the middle: wait for the black page.
  const QImage alreadyRunning = settledGrab(screen, secondWindow, [&](const QImage& image) {
    return pixelsNear(image, middle, Qt::white, 40) > 0 && image.pixelColor(2, 2) == QColor(Qt::black);
  });
  ASSERT_FALSE(alreadyRunning.isNull());
  saveScreen(alreadyRunning, "runner_already_running");

  // A black page with the white title and the grey hint in its middle, nothing at the edges.
  for (const QPoint corner : {QPoint(2, 2), QPoint(1277, 2), QPoint(2, 717), QPoint(1277, 717)}) {
    EXPECT_EQ(alreadyRunning.pixelColor(corner), QColor(Qt::black)) << corner.x() << "," << corner.y();
  }
  EXPECT_GT(pixelsNear(alreadyRunning, middle, Qt::white, 40), 50);
  EXPECT_GT(pixelsNear(alreadyRunning, middle, QColor("#9CA3AF"), 24), 50);
  EXPECT_EQ(pixelsNear(alreadyRunning, QRect(0, 0, 1280, 250), Qt::white, 40), 0);
  EXPECT_GT(pixelsNear(alreadyRunning, QRect(610, 280, 60, 60), QColor("#875AFF"), 40), 0) << "the logo's violet node";

  // Closing its window ends the second process with 0; the first runs on.
  screen.requestClose(secondWindow);
  EXPECT_EQ(testing::waitForProgram(second), 0);
  EXPECT_EQ(screen.viewableWindows("Velmora"), std::vector<std::uint32_t>{mainWindow});

  const std::string log = readFile(dataFolder.file("velmora.log"));
  EXPECT_EQ(testing::countOf(log, "  INFO  --- Velmora gestartet (linux) ---\r\n"), 2u) << log;
  EXPECT_EQ(testing::countOf(log, "  WARN  Velmora läuft bereits – zweiter Start abgebrochen\r\n"), 1u) << log;

  screen.requestClose(mainWindow);
  EXPECT_EQ(testing::waitForProgram(first), 0);
}

}  // namespace
}  // namespace velmora

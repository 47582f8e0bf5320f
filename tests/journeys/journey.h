#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/journeys/x_input.h"
#include "tests/runner/virtual_screen.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::testing {

// One journey of a new user through the real program: a virtual screen, the stand-in service on
// a free port with a fixed code, a fresh data folder, and the program's window driven by pointer
// and keys. Points are in window coordinates (the window is 1280×720, it sits at 10,10 of a screen
// without a window manager).
class Journey : public ::testing::Test {
 protected:
  static constexpr const char* kCode = "424242";
  static constexpr const char* kEmail = "mara@example.org";
  static constexpr const char* kPassword = "Lantern-River-42";

  void SetUp() override;
  void TearDown() override;

  // Starts the program and waits for its window; gives it the keyboard.
  void startProgram();
  // Starts the program and returns at once, while it still builds its window.
  void launchProgram();
  // Closes the window as a window manager's close button does (once it is there), and waits for
  // a clean exit.
  void closeWindow();
  bool programRunning() const;
  // Ends the program at once, as a crash or the task manager would.
  void killProgram();
  // The running program's process id (0 when it does not run).
  qint64 programPid() const;

  // The sign-up of a fresh data folder, through the confirmation code, up to the first page.
  void signUp();

  // Input, in window coordinates.
  void click(int x, int y, int button = 1);
  void doubleClick(int x, int y);
  void moveTo(int x, int y);
  void glideTo(int x, int y);
  // Presses at from, moves with the button held in small steps and releases at to.
  void drag(QPoint from, QPoint to);
  void press() { input_->press(); }
  void release() { input_->release(); }
  void key(const std::string& chord);
  void type(const std::string& text);
  // Lets the program handle what it was sent: waits until the window shows the same picture twice
  // in a row (at most a few seconds).
  QImage settle();
  void wait(int ms);

  // What the window shows now; also written to the screens folder under the name when given.
  QImage grab(const std::string& name = {});
  // Waits until the window shows a picture for which ready is true.
  QImage waitForScreen(const std::function<bool(const QImage&)>& ready, int timeoutMs = 10000);

  // Pixels in the area within tolerance of the colour (each channel).
  static int pixelsNear(const QImage& image, const QRect& area, QColor colour, int tolerance = 16);
  // Pixels in the area that differ from the colour by more than the tolerance.
  static int pixelsOtherThan(const QImage& image, const QRect& area, QColor colour, int tolerance = 16);

  // The middle of the pixels of that colour in the area; none when there are none.
  static std::optional<QPoint> centreOf(const QImage& image, const QRect& area, QColor colour, int tolerance = 16);
  // The signed-in frame: the top bar and the sidebar rail, both listed in the control map and
  // drawn in the picture.
  bool signedInFrameOnScreen(const QImage& image);

  // A control of the program's windows as its control map lists it (the program keeps the map
  // while VELMORA_CONTROL_MAP names a file; see app/shell/startup/views/control_map.h).
  struct Control {
    std::string objectName;
    std::string accessibleName;
    std::string text;
    std::string className;
    QRect rect;   // in window coordinates
    QRect shown;  // the part of it on screen
    bool focused = false;
    bool enabled = false;
    // Where a pointer aims at it: the middle of what is on screen.
    QPoint centre() const { return shown.center(); }
    bool named(const std::string& name) const { return objectName == name || accessibleName == name || text == name; }
  };
  // Waits (a few seconds at most) until exactly one enabled control on screen has that name (its
  // object name, its accessible name or its button's text) and returns it. When none, or more
  // than one, shows in time, the journey ends there with a failure that names the control.
  Control control(const std::string& name, int timeoutMs = 5000);
  // The same among the controls that lie within the container's shown rectangle.
  Control control(const std::string& name, const Control& container, int timeoutMs = 5000);
  // The same among the controls for which accept is true (one with the keyboard focus, say).
  Control awaitControl(const std::string& name, const std::function<bool(const Control&)>& accept, int timeoutMs = 5000);
  // Waits as control does until at least one enabled control of that name shows, and returns all
  // of them, in the map's order.
  std::vector<Control> awaitControls(const std::string& name, int timeoutMs = 5000);
  // The controls of that name on screen now, enabled or not, in the map's order (the window's
  // before other windows', parents before their children); none when there are none.
  std::vector<Control> controls(const std::string& name);
  // Clicks the middle of the control of that name, once it shows.
  void click(const std::string& name);

  std::string log() const;
  const std::string& dataFolderPath() const { return dataFolder_->path(); }

  // Opens the boxes of the signed-up profile in this process (the program must have ended) and
  // closes them again when the journey ends.
  void openStoredProfile();
  void closeStoredProfile();
  std::string profileId() const;

 private:
  void startService();
  std::vector<Control> readControlMap() const;
  std::vector<Control> awaitSteadyControls(const std::string& name, const std::function<bool(const Control&)>& accept,
                                           bool onlyOne, int timeoutMs);

  std::unique_ptr<VirtualScreen> screen_;
  std::unique_ptr<XInput> input_;
  std::unique_ptr<TempDataFolder> dataFolder_;
  QTemporaryDir controlMapFolder_;
  QProcess service_;
  QProcess program_;
  std::string serviceAddress_;
  std::uint32_t window_ = 0;
  bool storeOpen_ = false;

 protected:
  // As openStoredProfile, for the profile of that account: after a sign-out no session names one.
  void openStoredProfileOf(const std::string& accountId);
};

}  // namespace velmora::testing

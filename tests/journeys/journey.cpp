#include "tests/journeys/journey.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "app/data/accounts/account_store.h"
#include "app/data/profile/profile_storage.h"
#include "tests/runner/polling.h"

namespace velmora::testing {

namespace {

// The window's place on the screen: without a window manager it is where it asks to be.
const QPoint kWindowOrigin(10, 10);

void holdOn(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// A rectangle of the control map: "left top width height".
QRect mapRectangle(const QString& text) {
  const QStringList parts = text.split(' ');
  if (parts.size() != 4) return {};
  return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

QString screensFolder() {
  const char* folder = std::getenv("VELMORA_SCREENS_DIR");
  return QString::fromUtf8(folder ? folder : "screens") + "/journeys";
}

}  // namespace

void Journey::SetUp() {
  screen_ = std::make_unique<VirtualScreen>();
  ASSERT_TRUE(screen_->running()) << "Xvfb could not be started";
  input_ = std::make_unique<XInput>(screen_->displayVariable().substr(std::string("DISPLAY=").size()));
  ASSERT_TRUE(input_->ready()) << "the screen has no XTest extension";
  dataFolder_ = std::make_unique<TempDataFolder>();
  startService();
}

void Journey::TearDown() {
  if (storeOpen_) closeProfileStorage();
  if (programRunning()) {
    program_.kill();
    program_.waitForFinished(5000);
  }
  if (HasFailure()) std::fprintf(stderr, "--- velmora.log\n%s\n", log().c_str());
  service_.kill();
  service_.waitForFinished(5000);
}

void Journey::startService() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("VELMORA_FAKE_SERVICE_CODE", kCode);
  service_.setProcessEnvironment(environment);
  service_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Port 0: the service takes a free one and names its address in its first line.
  service_.start(VELMORA_FAKE_SERVICE, {"0"});
  ASSERT_TRUE(service_.waitForStarted(10000));
  ASSERT_TRUE(service_.waitForReadyRead(10000));
  const QString line = QString::fromUtf8(service_.readLine());
  const qsizetype at = line.indexOf("http://");
  ASSERT_GE(at, 0) << line.toStdString();
  serviceAddress_ = line.mid(at).section(' ', 0, 0).trimmed().toStdString();
}

void Journey::launchProgram() {
  ASSERT_FALSE(programRunning());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", QString::fromStdString(screen_->displayVariable().substr(8)));
  environment.insert("VELMORA_DATA_DIR", QString::fromStdString(dataFolder_->path()));
  environment.insert("VELMORA_SERVICE_BASE_ADDRESS", QString::fromStdString(serviceAddress_));
  // The map of the window's controls, by which the journeys find what they click; the last
  // run's map must not stand in for this one's.
  const QString map = controlMapFolder_.filePath("controls.tsv");
  QFile::remove(map);
  environment.insert("VELMORA_CONTROL_MAP", map);
  program_.setProcessEnvironment(environment);
  program_.setProcessChannelMode(QProcess::ForwardedChannels);
  // VELMORA_JOURNEY_PROGRAM runs the journeys against another build of the program.
  const char* other = std::getenv("VELMORA_JOURNEY_PROGRAM");
  program_.start(other && *other ? QString::fromUtf8(other) : QStringLiteral(VELMORA_EXECUTABLE), {});
  ASSERT_TRUE(program_.waitForStarted(10000));
  window_ = 0;
}

void Journey::startProgram() {
  ASSERT_NO_FATAL_FAILURE(launchProgram());
  ASSERT_TRUE(waitFor([&] { return screen_->viewableWindows("Velmora").size() == 1; })) << "no window";
  window_ = screen_->viewableWindows("Velmora").front();
  ASSERT_EQ(screen_->geometry(window_), QRect(kWindowOrigin, QSize(1280, 720)));
  // The start-up outline gives way to the first page: wait until the picture stands still.
  waitForScreen([](const QImage&) { return true; });
  input_->focusWindow(window_);
  settle();
}

bool Journey::programRunning() const { return program_.state() != QProcess::NotRunning; }

void Journey::killProgram() {
  program_.kill();
  program_.waitForFinished(10000);
  window_ = 0;
}

qint64 Journey::programPid() const { return program_.processId(); }

void Journey::closeWindow() {
  if (window_ == 0) {
    ASSERT_TRUE(waitFor([&] { return screen_->viewableWindows("Velmora").size() == 1; })) << "no window";
    window_ = screen_->viewableWindows("Velmora").front();
  }
  screen_->requestClose(window_);
  ASSERT_TRUE(program_.waitForFinished(20000)) << "the program did not end after its window was closed";
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
  window_ = 0;
}

void Journey::click(int x, int y, int button) { input_->click(kWindowOrigin + QPoint(x, y), button); }

void Journey::doubleClick(int x, int y) { input_->doubleClick(kWindowOrigin + QPoint(x, y)); }

void Journey::moveTo(int x, int y) { input_->moveTo(kWindowOrigin + QPoint(x, y)); }

void Journey::glideTo(int x, int y) { input_->glideTo(kWindowOrigin + QPoint(x, y)); }

void Journey::drag(QPoint from, QPoint to) {
  moveTo(from.x(), from.y());
  holdOn(60);
  input_->press();
  holdOn(60);
  glideTo(to.x(), to.y());
  holdOn(120);
  input_->release();
  holdOn(60);
}

void Journey::key(const std::string& chord) { input_->key(chord); }

void Journey::type(const std::string& text) { input_->type(text); }

void Journey::wait(int ms) { holdOn(ms); }

QImage Journey::settle() {
  QImage previous = screen_->grab(window_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  while (std::chrono::steady_clock::now() < deadline) {
    holdOn(120);
    QImage now = screen_->grab(window_);
    if (now == previous) return now;
    previous = std::move(now);
  }
  return previous;
}

QImage Journey::grab(const std::string& name) {
  QImage image = screen_->grab(window_);
  if (!name.empty()) {
    QDir().mkpath(screensFolder());
    image.save(screensFolder() + "/" + QString::fromStdString(name) + ".png");
    // The controls of the moment beside the picture, for a journey that went astray.
    const QString map = screensFolder() + "/" + QString::fromStdString(name) + ".tsv";
    QFile::remove(map);
    QFile::copy(controlMapFolder_.filePath("controls.tsv"), map);
  }
  return image;
}

std::vector<Journey::Control> Journey::readControlMap() const {
  QFile file(controlMapFolder_.filePath("controls.tsv"));
  std::vector<Control> found;
  if (!file.open(QIODevice::ReadOnly)) return found;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
    if (line.startsWith('#')) continue;
    const QStringList fields = line.split('\t');
    if (fields.size() != 8) continue;
    found.push_back({.objectName = fields[0].toStdString(),
                     .accessibleName = fields[1].toStdString(),
                     .text = fields[2].toStdString(),
                     .className = fields[7].toStdString(),
                     .rect = mapRectangle(fields[3]),
                     .shown = mapRectangle(fields[4]),
                     .focused = fields[5] == "1",
                     .enabled = fields[6] == "1"});
  }
  return found;
}

std::vector<Journey::Control> Journey::controls(const std::string& name) {
  std::vector<Control> named;
  for (Control& control : readControlMap()) {
    if (control.named(name)) named.push_back(std::move(control));
  }
  return named;
}

std::vector<Journey::Control> Journey::awaitSteadyControls(const std::string& name,
                                                           const std::function<bool(const Control&)>& accept,
                                                           bool onlyOne, int timeoutMs) {
  // The program looks at its window every 150 ms: a map that has stood for longer than that, or
  // controls found in the same places on two looks, are the window as it is now.
  const QString map = controlMapFolder_.filePath("controls.tsv");
  const auto places = [](const std::vector<Control>& found) {
    std::vector<QRect> shown;
    for (const Control& control : found) shown.push_back(control.shown);
    return shown;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::optional<std::vector<QRect>> candidate;
  auto candidateSince = std::chrono::steady_clock::now();
  std::size_t count = 0;
  std::size_t disabled = 0;
  while (true) {
    std::vector<Control> matching;
    disabled = 0;
    for (Control& control : controls(name)) {
      if (!accept(control)) continue;
      // A disabled control (one under a dialog's barrier, say) is no control the user can use.
      if (control.enabled) {
        matching.push_back(std::move(control));
      } else {
        ++disabled;
      }
    }
    count = matching.size();
    const auto now = std::chrono::steady_clock::now();
    if (onlyOne ? count == 1 : count > 0) {
      const bool mapStood = QFileInfo(map).lastModified().msecsTo(QDateTime::currentDateTime()) >= 200;
      if (!candidate || *candidate != places(matching)) {
        candidate = places(matching);
        candidateSince = now;
      }
      if (mapStood || now - candidateSince >= std::chrono::milliseconds(160)) return matching;
    } else {
      candidate.reset();
    }
    if (now >= deadline) break;
    holdOn(40);
  }
  grab("control_missing");
  const std::string what = count > 1      ? std::to_string(count) + " controls of that name showed, not one,"
                           : disabled > 0 ? "showed only disabled"
                                          : "did not show";
  // Thrown rather than asserted: the journey cannot go on without the control, and gtest ends
  // the test with this text.
  throw std::runtime_error("the control \"" + name + "\" " + what + " within " + std::to_string(timeoutMs) +
                           " ms (the map and the picture of the window are kept as control_missing.*)");
}

Journey::Control Journey::awaitControl(const std::string& name, const std::function<bool(const Control&)>& accept,
                                       int timeoutMs) {
  return awaitSteadyControls(name, accept, true, timeoutMs).front();
}

std::vector<Journey::Control> Journey::awaitControls(const std::string& name, int timeoutMs) {
  return awaitSteadyControls(name, [](const Control&) { return true; }, false, timeoutMs);
}

Journey::Control Journey::control(const std::string& name, int timeoutMs) {
  return awaitControl(name, [](const Control&) { return true; }, timeoutMs);
}

Journey::Control Journey::control(const std::string& name, const Control& container, int timeoutMs) {
  return awaitControl(name, [&](const Control& found) { return container.shown.contains(found.shown.center()); },
                      timeoutMs);
}

void Journey::click(const std::string& name) {
  const QPoint at = control(name).centre();
  click(at.x(), at.y());
}

QImage Journey::waitForScreen(const std::function<bool(const QImage&)>& ready, int timeoutMs) {
  QImage previous;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    QImage now = screen_->grab(window_);
    if (!now.isNull() && now == previous && ready(now)) return now;
    previous = std::move(now);
    holdOn(100);
  }
  return {};
}

int Journey::pixelsNear(const QImage& image, const QRect& area, QColor colour, int tolerance) {
  int n = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (near(image.pixelColor(x, y), colour, tolerance)) ++n;
    }
  }
  return n;
}

int Journey::pixelsOtherThan(const QImage& image, const QRect& area, QColor colour, int tolerance) {
  const QRect inside = area.intersected(image.rect());
  return inside.width() * inside.height() - pixelsNear(image, inside, colour, tolerance);
}

std::optional<QPoint> Journey::centreOf(const QImage& image, const QRect& area, QColor colour, int tolerance) {
  const QRect inside = area.intersected(image.rect());
  qint64 sx = 0, sy = 0, n = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (!near(image.pixelColor(x, y), colour, tolerance)) continue;
      sx += x;
      sy += y;
      ++n;
    }
  }
  if (n == 0) return std::nullopt;
  return QPoint(static_cast<int>(sx / n), static_cast<int>(sy / n));
}

bool Journey::signedInFrameOnScreen(const QImage& image) {
  const std::vector<Control> rail = controls("sidebarRail");
  const std::vector<Control> bar = controls("topBar");
  if (image.isNull() || rail.size() != 1 || bar.size() != 1) return false;
  const QRect railArea = rail[0].shown;
  const QRect barArea = bar[0].shown;
  const QColor page = image.pixelColor(railArea.center().x(), railArea.bottom() + 24);
  // The rail's buttons differ from the page; the top bar's line runs along its bottom edge.
  return pixelsOtherThan(image, railArea, page, 6) > 400 &&
         pixelsOtherThan(image, QRect(barArea.left(), barArea.bottom(), barArea.width(), 1), page, 3) > barArea.width() / 2;
}

void Journey::signUp() {
  const QColor accent("#8B5CF6");
  // The form is there once its first field has the keyboard.
  awaitControl("Name", [](const Control& field) { return field.focused; }, 10000);
  // The name field has the focus; the whole form is done with keys: Tab walks it in screen
  // order (the password's eye, the two boxes and the two links are stops of their own), Space
  // ticks the terms box and Enter on the button submits.
  type("Mara");
  key("Tab");
  type(kEmail);
  key("Tab");
  type(kPassword);
  key("Tab");
  key("Tab");
  type(kPassword);
  key("Tab");
  key("Tab");
  key("space");
  const QImage ticked = settle();
  grab("sign_up_form");
  const QRect terms = control("I agree to the terms").rect;
  EXPECT_GT(pixelsNear(ticked, terms, accent, 24), terms.width() * terms.height() / 2) << "the terms box is ticked";
  for (int link = 0; link < 3; ++link) key("Tab");
  key("Return");
  // The code screen replaces the form once the service made the account, which takes longer on
  // a slow build or a busy machine; six digits confirm on their own.
  awaitControl("emailCode", [](const Control& field) { return field.focused; }, 20000);
  grab("sign_up_code");
  type(kCode);
  const QImage frame = waitForScreen([&](const QImage& image) { return signedInFrameOnScreen(image); }, 20000);
  ASSERT_FALSE(frame.isNull()) << "the signed-in frame did not show";
  grab("sign_up_done");
}

std::string Journey::log() const { return readFile(dataFolder_->file("velmora.log")); }

std::string Journey::profileId() const {
  const std::optional<Account> account = AccountStore(dataFolder_->path()).currentSessionAccount();
  return account ? account->id() : std::string();
}

void Journey::openStoredProfile() {
  ASSERT_FALSE(programRunning()) << "the program holds the boxes";
  const std::string id = profileId();
  ASSERT_FALSE(id.empty()) << "no session names an account";
  openProfileStorage(id);
  storeOpen_ = true;
}

}  // namespace velmora::testing

namespace velmora::testing {

void Journey::closeStoredProfile() {
  if (!storeOpen_) return;
  closeProfileStorage();
  storeOpen_ = false;
}

}  // namespace velmora::testing

namespace velmora::testing {

void Journey::openStoredProfileOf(const std::string& accountId) {
  ASSERT_FALSE(programRunning()) << "the program holds the boxes";
  ASSERT_FALSE(accountId.empty());
  openProfileStorage(accountId);
  storeOpen_ = true;
}

}  // namespace velmora::testing

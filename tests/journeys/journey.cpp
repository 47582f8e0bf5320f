#include "tests/journeys/journey.h"

#include <QDir>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/data/accounts/account_store.h"
#include "app/data/profile/profile_storage.h"
#include "tests/runner/polling.h"

namespace velmora::testing {

namespace {

// The window's place on the screen: without a window manager it is where it asks to be.
const QPoint kWindowOrigin(10, 10);
const int kTopBarHeight = 52;
const QRect kRailArea(12, kTopBarHeight + 12, 56, 203);
const QPoint kTermsBox(470, 520);

void holdOn(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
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
  }
  return image;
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

bool Journey::signedInFrameShown(const QImage& image) {
  if (image.isNull()) return false;
  const QColor page = image.pixelColor(700, 400);
  // The rail's buttons differ from the page; the top bar's line runs along its bottom edge.
  return pixelsOtherThan(image, kRailArea, page, 6) > 400 && pixelsOtherThan(image, QRect(300, kTopBarHeight - 1, 600, 2), page, 3) > 300;
}

void Journey::signUp() {
  const QColor accent("#8B5CF6");
  const QRect column(460, 40, 360, 640);
  const QImage form = waitForScreen([&](const QImage& image) { return pixelsNear(image, column, accent, 24) > 2000; });
  ASSERT_FALSE(form.isNull()) << "no sign-up form";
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
  EXPECT_GT(pixelsNear(ticked, QRect(kTermsBox - QPoint(8, 8), QSize(16, 16)), accent, 24), 100) << "the terms box is ticked";
  for (int link = 0; link < 3; ++link) key("Tab");
  key("Return");
  // The code screen replaces the form once the service made the account, which takes longer on
  // a slow build or a busy machine; six digits confirm on their own.
  const QRect fields(460, 160, 360, 320);
  const QImage code = waitForScreen([&](const QImage& image) { return image.copy(fields) != ticked.copy(fields); }, 20000);
  ASSERT_FALSE(code.isNull()) << "the code screen did not show";
  grab("sign_up_code");
  type(kCode);
  const QImage frame = waitForScreen(signedInFrameShown, 20000);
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

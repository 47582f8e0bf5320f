/*
 * Loads the application library, shows it in a Qt view and links it to the native host. A view
 * controller makes the view and the engine core, whose start queues the library's entry point for
 * a later event-loop turn. After that the two halves talk over a two-sided bus that queues its
 * deliveries, while frames and exit answers go through zero-delay timers; a context object drops
 * this pending work when the engine dies. Handlers and callbacks run under a guard that reports
 * exceptions to the engine in currentCore. The state has no locks and belongs to the UI thread.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/engine_core.h"
#include "engine/qt_host.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora::engine {

namespace {

// Not owned. While it is null, caught exceptions have no engine to report to and go straight to
// stderr.
EngineCore* currentCore = nullptr;

// Names of the files that the engine expects inside the project folder.
#ifdef _WIN32
constexpr const char* kApplicationLibraryName = "app.dll";
#else
constexpr const char* kApplicationLibraryName = "libapp.so";
#endif

std::string joined(const std::string& folder, const char* name) {
  return (std::filesystem::path(folder) / name).string();
}

// A reply that answers once, and answers "nobody handles this" when it is dropped unanswered.
MessageReply answerOnce(MessageReply reply) {
  // Shared by the copies of the returned function. It dies with the last of them, so a handler
  // that forgets the reply still produces an answer.
  struct Once {
    MessageReply reply;
    bool answered = false;
    ~Once() {
      if (!answered && reply) reply(std::nullopt);
    }
  };
  auto once = std::make_shared<Once>();
  once->reply = std::move(reply);
  return [once](std::optional<std::string> body) {
    if (once->answered) return;
    // Set before the call, so that a second answer given while the reply runs is ignored.
    once->answered = true;
    if (once->reply) once->reply(std::move(body));
  };
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Message bus

class MessageBus::Side final : public BinaryMessenger {
 public:
  explicit Side(QObject* context) : context_(context) {}

  void connect(Side* other) { other_ = other; }

  // Queued even on one thread, so the handler never runs inside send. An empty reply is fine:
  // answerOnce wraps it in one that the handler can call without a test.
  void send(const std::string& channel, const std::string& message, MessageReply reply) override {
    Side* target = other_;
    QMetaObject::invokeMethod(
        context_,
        [target, channel, message, reply = answerOnce(std::move(reply))]() mutable {
          target->deliver(channel, message, std::move(reply));
        },
        Qt::QueuedConnection);
  }

  void setMessageHandler(const std::string& channel, MessageHandler handler) override {
    if (handler) {
      handlers_[channel] = std::move(handler);
    } else {
      handlers_.erase(channel);
    }
  }

 private:
  void deliver(const std::string& channel, const std::string& message, MessageReply reply) {
    // Looked up on delivery, not on sending, so a handler set between the two still gets the
    // message.
    const auto found = handlers_.find(channel);
    if (found == handlers_.end()) {
      reply(std::nullopt);
      return;
    }
    // A copy, so a handler may replace itself while it runs.
    const MessageHandler handler = found->second;
    // If the handler throws and kept no copy of the reply, dropping it answers with no body.
    runGuarded([&] { handler(message, reply); });
  }

  QObject* context_;
  Side* other_ = nullptr;
  std::map<std::string, MessageHandler> handlers_;
};

MessageBus::MessageBus()
    : context_(std::make_unique<QObject>()),
      host_(std::make_unique<Side>(context_.get())),
      app_(std::make_unique<Side>(context_.get())) {
  host_->connect(app_.get());
  app_->connect(host_.get());
}

MessageBus::~MessageBus() = default;

BinaryMessenger& MessageBus::hostSide() { return *host_; }
BinaryMessenger& MessageBus::appSide() { return *app_; }

// ---------------------------------------------------------------------------------------------
// Engine

EngineView::EngineView() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
}

class EngineCore::Registrar final : public PluginRegistrar {
 public:
  Registrar(EngineCore& core, std::string name) : core_(core), name_(std::move(name)) {}
  const std::string& pluginName() const override { return name_; }
  BinaryMessenger& messenger() override { return core_.hostMessenger(); }
  Engine& engine() override { return core_; }
  EngineCore& core() { return core_; }

 private:
  EngineCore& core_;
  std::string name_;
};

EngineCore::EngineCore(const Project& project, QWidget* view)
    : project_(project), view_(view), context_(std::make_unique<QObject>()) {
  currentCore = this;
}

EngineCore::~EngineCore() {
  // An older engine that ends must not clear the pointer of a newer one: with A made before B,
  // ending A leaves B current.
  if (currentCore == this) currentCore = nullptr;
}

EngineCore* EngineCore::current() { return currentCore; }

bool EngineCore::start() {
  library_.setFileName(QString::fromStdString(project_.applicationLibrary));
  if (!library_.load()) {
    startError_ = library_.errorString().toStdString();
    return false;
  }
  entryPoint_ = reinterpret_cast<AppEntryPoint>(library_.resolve(kAppEntrySymbol));
  if (entryPoint_ == nullptr) {
    startError_ = library_.errorString().toStdString();
    return false;
  }
  // The context object cancels the call if the engine is destroyed first, so the captured pointer
  // is never used after that.
  QTimer::singleShot(0, context_.get(), [this] { runEntryPoint(); });
  return true;
}

void EngineCore::runEntryPoint() {
  runGuarded([this] { entryPoint_(this); });
}

PluginRegistrar& EngineCore::registrarForPlugin(const std::string& pluginName) {
  // A new name gets a null entry here, filled below. Asking for A, B and A again makes two
  // registrars and the order A, B.
  auto& registrar = registrars_[pluginName];
  if (!registrar) {
    registrar = std::make_unique<Registrar>(*this, pluginName);
    registrationOrder_.push_back(pluginName);
  }
  return *registrar;
}

std::vector<std::string> EngineCore::registeredPlugins() const { return registrationOrder_; }

// Adds to the waiting callbacks and replaces none, so earlier ones still run.
void EngineCore::setNextFrameCallback(std::function<void()> callback) {
  addNextFrameCallback(std::move(callback));
}

void EngineCore::addNextFrameCallback(std::function<void()> callback) {
  frameCallbacks_.push_back(std::move(callback));
  scheduleFrame();
}

void EngineCore::reloadSystemFonts() {
  if (!view_) return;
  for (QWidget* widget : view_->findChildren<QWidget*>()) widget->updateGeometry();
  scheduleFrame();
}

void EngineCore::scheduleFrame() {
  // Requests made before the next draw share one timer: three calls in one turn give one frame.
  if (frameScheduled_) return;
  frameScheduled_ = true;
  QTimer::singleShot(0, context_.get(), [this] { drawFrame(); });
}

void EngineCore::drawFrame() {
  // Cleared first, so that painting or a callback below can ask for another frame.
  frameScheduled_ = false;
  if (view_) {
    if (view_->isVisible()) {
      // repaint draws at once, where update would only queue the painting; the callbacks below
      // must run after the frame is drawn.
      view_->repaint();
    } else {
      // A hidden view is drawn off screen, so that the first frame is ready before the host
      // shows its window.
      QImage frame(view_->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
      // The image is thrown away afterwards. A QImage with a zero side is null, hence the minimum
      // size: a view of 0 by 40 gets an image of 1 by 40.
      view_->render(&frame);
    }
  }
  std::vector<std::function<void()>> callbacks;
  // Swapped out so that a callback that adds another does not change the list being walked; the
  // new one waits for the next frame.
  callbacks.swap(frameCallbacks_);
  for (const auto& callback : callbacks) runGuarded(callback);
}

void EngineCore::setExitRequestHandler(ExitRequestHandler handler) { exitHandler_ = std::move(handler); }

// True tells the caller to hold its close back. A second request while one is pending also gets
// true, but its callback is dropped in favour of the first.
bool EngineCore::requestExit(std::function<void()> onExitAllowed) {
  if (!exitHandler_) return false;
  if (exitPending_) return true;
  // Set before asking, because the handler may answer before it returns.
  exitPending_ = true;
  QPointer<QObject> alive(context_.get());
  const ExitRequestHandler handler = exitHandler_;
  runGuarded([&] {
    handler([this, alive, onExitAllowed](bool mayExit) {
      // The answer may come after the engine is gone, so alive is tested before any member is
      // touched.
      if (!alive || !exitPending_) return;
      exitPending_ = false;
      // Never from inside the close request that asked: a host window ignores a close that
      // arrives while it is still handling one.
      if (mayExit) QTimer::singleShot(0, alive.data(), onExitAllowed);
    });
  });
  return true;
}

void EngineCore::setFrameworkErrorHandler(FrameworkErrorHandler handler) {
  errorHandler_ = std::move(handler);
}

void EngineCore::presentFrameworkError(const FrameworkError& error) {
  std::cerr << "UI error: " << error.exception << '\n';
  if (error.stackTrace) std::cerr << *error.stackTrace << '\n';
  std::cerr.flush();
}

void EngineCore::reportFrameworkError(const FrameworkError& error) {
  if (errorHandler_) {
    // A handler that fails itself must not recurse into the error path.
    const FrameworkErrorHandler handler = errorHandler_;
    // When the handler throws, its own exception is dropped and the original error still reaches
    // the default presentation below.
    try {
      handler(error);
      return;
    } catch (...) {
    }
  }
  presentFrameworkError(error);
}

namespace {

// Call it only inside a catch block, since current_exception is null elsewhere and the error would
// lose its exception object.
void reportCaughtError(std::string what) {
  FrameworkError error;
  error.exception = std::move(what);
  error.thrown = std::current_exception();
  if (EngineCore* core = EngineCore::current()) {
    core->reportFrameworkError(error);
  } else {
    std::cerr << "UI error: " << error.exception << std::endl;
  }
}

}  // namespace

void runGuarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& thrown) {
    reportCaughtError(thrown.what());
  } catch (...) {
    reportCaughtError("unknown exception");
  }
}

// ---------------------------------------------------------------------------------------------
// Host API

Project projectForRunFolder(const std::string& runFolder) {
  // On Linux the run folder /opt/run gives /opt/run/data/assets, /opt/run/data/engine and
  // /opt/run/data/libapp.so.
  const std::string data = joined(runFolder, "data");
  Project project;
  project.assetsFolder = joined(data, "assets");
  project.engineDataFolder = joined(data, "engine");
  project.applicationLibrary = joined(data, kApplicationLibraryName);
  return project;
}

std::string executableFolder() {
#ifdef _WIN32
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  return std::filesystem::path(std::wstring(buffer, length)).parent_path().string();
#else
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path().string();
  return self.parent_path().string();
#endif
}

struct ViewController::Internals {
  std::unique_ptr<EngineView> view;
  std::unique_ptr<EngineCore> core;
  std::function<void()> closeWindow;
  bool exitAllowed = false;
  std::string startError;
};

namespace {

// A host without Qt of its own gets the application object here, once per process.
void ensureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Static because QApplication keeps a reference to argc and needs argv for as long as it lives.
  static int argc = 1;
  static char name[] = "Velmora";
  static char* argv[] = {name, nullptr};
  new EngineApplication(argc, argv);
}

}  // namespace

ViewController::ViewController(int width, int height, const Project& project)
    : internals_(std::make_unique<Internals>()) {
  ensureApplication();
  internals_->view = std::make_unique<EngineView>();
  internals_->view->resize(width, height);
  auto core = std::make_unique<EngineCore>(project, internals_->view.get());
  if (core->start()) {
    internals_->core = std::move(core);
  } else {
    internals_->startError = core->startError();
  }
}

// Spelled out because members die in reverse order of declaration, which would destroy core before
// view.
ViewController::~ViewController() {
  // The application's widgets go first, while the engine they may call still exists.
  internals_->view.reset();
  internals_->core.reset();
}

Engine* ViewController::engine() { return internals_->core.get(); }

bool ViewController::hasView() const { return internals_->view != nullptr; }

NativeWindow ViewController::viewWindow() {
  if (!internals_->view) return 0;
  return static_cast<NativeWindow>(internals_->view->winId());
}

std::optional<std::intptr_t> ViewController::handleTopLevelMessage(NativeWindow, std::uint32_t message,
                                                                   std::uintptr_t, std::intptr_t) {
  EngineCore* core = internals_->core.get();
  if (core == nullptr) return std::nullopt;
  // The first close asks the application and returns 0, so the window stays. On agreement the
  // callback sets exitAllowed and calls the closer; the close request that follows finds the flag
  // set and passes to the host.
  if (message == message::kClose) {
    if (internals_->exitAllowed || !internals_->closeWindow) return std::nullopt;
    // The raw pointer stays valid: the destructor ends the core, and with it the pending callback,
    // before internals_ is freed.
    Internals* internals = internals_.get();
    if (!core->requestExit([internals] {
          internals->exitAllowed = true;
          if (internals->closeWindow) internals->closeWindow();
        })) {
      return std::nullopt;
    }
    return 0;
  }
  if (message == message::kFontChange) core->reloadSystemFonts();
  return std::nullopt;
}

void ViewController::setWindowCloser(std::function<void()> closeWindow) {
  internals_->closeWindow = std::move(closeWindow);
}

void ViewController::forceRedraw() {
  if (internals_->core) internals_->core->scheduleFrame();
}

void ViewController::resize(int width, int height) {
  if (internals_->view) internals_->view->resize(width, height);
}

const std::string& ViewController::startError() const { return internals_->startError; }

unsigned monitorDpi(std::uintptr_t) { return 96; }

void resynchronizeOutputStreams() {
  std::ios::sync_with_stdio(true);
  // Drops error flags left by writes that failed before the console existed; a stream with such a
  // flag discards its output.
  std::cout.clear();
  std::cerr.clear();
}

// ---------------------------------------------------------------------------------------------
// Qt hosts

EngineApplication::EngineApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Exceptions must not unwind through Qt's event loop, so they stop here, and the event counts as
// not handled.
bool EngineApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& thrown) {
    reportCaughtError(thrown.what());
  } catch (...) {
    reportCaughtError("unknown exception");
  }
  return false;
}

QWidget* viewWidget(ViewController& controller) { return controller.internals().view.get(); }

// The cast is unchecked and holds because Registrar::engine returns an EngineCore; a registrar
// over another Engine type would break it.
QWidget* viewWidget(PluginRegistrar& registrar) {
  return static_cast<EngineCore&>(registrar.engine()).view();
}

}  // namespace velmora::engine

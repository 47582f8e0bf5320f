/*
 * Stands in for the engine in tests of the Windows runner. The classes keep the engine's interface
 * but run no application: they note calls in one shared TestEngineState, which also holds the
 * settings that make starting fail or closing be refused. A frame is a posted message to a plain
 * child window, which runs the waiting callbacks. In a separate process, environment variables
 * supply the settings, the first frame asks the window to close, and the controller's destructor
 * writes the notes to a report file.
 */
#include "runner/windows/test_engine/test_engine.h"

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "engine/plugins/native_plugins.h"

namespace velmora::engine {
namespace testing {

TestEngineState& testEngine() {
  static TestEngineState state;
  return state;
}

// This also clears liveControllers and any settings taken from the environment, which are not read
// again. Call it with no controller alive, or the count no longer fits.
void resetTestEngine() { testEngine() = TestEngineState{}; }

}  // namespace testing

namespace {

using testing::testEngine;

std::wstring environmentText(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
  // On success the length leaves out the terminating zero, so up to 1023 characters fit; for a
  // longer value Windows returns the size it needs. Missing, empty and too long all give an empty
  // text.
  if (length == 0 || length >= 1024) return {};
  return std::wstring(buffer, length);
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  // The length is passed explicitly, so no terminating zero is counted: "ab" gives size 2 and
  // nothing has to be cut off.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

// The knobs of a separate process, read once.
const std::wstring& reportPath() {
  // The initializer does more than find the path: it also copies the DPI and failure settings into
  // the shared state. It has to run before that state is consulted, so the controller's
  // constructor calls it first.
  static const std::wstring path = [] {
    auto& state = testEngine();
    const std::wstring dpi = environmentText(L"VELMORA_TEST_ENGINE_DPI");
    if (!dpi.empty()) state.monitorDpi = static_cast<unsigned>(std::wcstoul(dpi.c_str(), nullptr, 10));
    const std::wstring failure = environmentText(L"VELMORA_TEST_ENGINE_FAIL");
    if (failure == L"application") state.failToLoadApplication = true;
    if (failure == L"view") state.failToMakeView = true;
    return environmentText(L"VELMORA_TEST_ENGINE_REPORT");
  }();
  return path;
}

// Answers each message at once with no value and drops handlers, so callers waiting for a reply go
// on although nothing is behind the channel.
class SilentMessenger : public BinaryMessenger {
 public:
  void send(const std::string&, const std::string&, MessageReply reply) override {
    if (reply) reply(std::nullopt);
  }
  void setMessageHandler(const std::string&, MessageHandler) override {}
};

class TestEngine;

// Refers back to the engine that owns it. Its two accessors are defined after TestEngine, where
// that type is complete.
class TestRegistrar : public PluginRegistrar {
 public:
  TestRegistrar(std::string name, TestEngine& engine) : name_(std::move(name)), engine_(engine) {}
  const std::string& pluginName() const override { return name_; }
  BinaryMessenger& messenger() override;
  Engine& engine() override;

 private:
  std::string name_;
  TestEngine& engine_;
};

class TestEngine : public Engine {
 public:
  // One registrar exists per name, but each request is noted: asking twice for the same name
  // leaves one entry in order_ and two in registrarsRequested.
  PluginRegistrar& registrarForPlugin(const std::string& pluginName) override {
    auto& registrar = registrars_[pluginName];
    if (!registrar) {
      registrar = std::make_unique<TestRegistrar>(pluginName, *this);
      order_.push_back(pluginName);
    }
    testEngine().registrarsRequested.push_back(pluginName);
    return *registrar;
  }
  std::vector<std::string> registeredPlugins() const override { return order_; }
  void setNextFrameCallback(std::function<void()> callback) override {
    nextFrameCallbacks_.push_back(std::move(callback));
  }
  void reloadSystemFonts() override { ++testEngine().fontReloads; }
  BinaryMessenger& hostMessenger() override { return messenger_; }

  void drawFrame(HWND view) {
    auto& state = testEngine();
    // Only the first frame records visibility, and it does so before the callbacks run, since a
    // callback is what shows the window.
    if (state.framesDrawn++ == 0) {
      state.windowVisibleAtFirstFrame = IsWindowVisible(GetAncestor(view, GA_ROOT)) != FALSE;
    }
    // The list is emptied before the calls, so a callback that sets another one queues it for the
    // next frame and does not change the list being walked.
    auto callbacks = std::exchange(nextFrameCallbacks_, {});
    for (auto& callback : callbacks) callback();
  }

 private:
  std::map<std::string, std::unique_ptr<TestRegistrar>> registrars_;
  std::vector<std::string> order_;
  std::vector<std::function<void()>> nextFrameCallbacks_;
  SilentMessenger messenger_;
};

BinaryMessenger& TestRegistrar::messenger() { return engine_.hostMessenger(); }
Engine& TestRegistrar::engine() { return engine_; }

constexpr const wchar_t* viewClassName = L"VelmoraTestEngineView";

void writeReport(const std::wstring& path) {
  // Binary mode keeps the line ends as a plain \n. If the file cannot be opened, the report is
  // silently left out.
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return;
  const auto& state = testEngine();
  for (const auto& argument : state.project.entrypointArguments) {
    std::fprintf(file, "argument %s\n", argument.c_str());
  }
  for (const auto& name : state.registrarsRequested) std::fprintf(file, "plugin %s\n", name.c_str());
  std::fprintf(file, "assets %s\n", state.project.assetsFolder.c_str());
  std::fprintf(file, "frames %d\n", state.framesDrawn);
  std::fprintf(file, "visibleAtFirstFrame %d\n", state.windowVisibleAtFirstFrame ? 1 : 0);
  std::fprintf(file, "closeRequestsHeld %d\n", state.closeRequestsHeld);
  std::fprintf(file, "dpiQueries %zu\n", state.dpiQueries.size());
  std::fclose(file);
}

}  // namespace

// What a controller keeps between calls. The view's window holds a plain pointer to it, so it must
// outlive that window. engine stays null when the application is set to fail, and exitAllowed
// turns true once a close was agreed to.
struct ViewController::Internals {
  std::unique_ptr<TestEngine> engine;
  bool makesView = false;
  int width = 0;
  int height = 0;
  HWND view = nullptr;
  std::function<void()> closeWindow;
  bool exitAllowed = false;
  std::string startError;

  static LRESULT CALLBACK viewProcedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam) {
    // Null for messages that arrive during CreateWindowExW, as the pointer is stored only after it
    // returns.
    auto* internals = reinterpret_cast<Internals*>(GetWindowLongPtrW(view, GWLP_USERDATA));
    if (message == testing::drawFrameMessage && internals != nullptr) {
      // Read before drawFrame, which raises the counter.
      const bool first = testEngine().framesDrawn == 0;
      internals->engine->drawFrame(view);
      // With a report path set, the run ends itself after one frame. The close is posted to the
      // top-level window, so it takes the same way as a user's close.
      if (first && !reportPath().empty()) PostMessageW(GetAncestor(view, GA_ROOT), WM_CLOSE, 0, 0);
      return 0;
    }
    return DefWindowProcW(view, message, wparam, lparam);
  }
};

ViewController::ViewController(int width, int height, const Project& project)
    : internals_(std::make_unique<Internals>()) {
  reportPath();
  auto& state = testEngine();
  state.project = project;
  state.viewWidth = width;
  state.viewHeight = height;
  ++state.liveControllers;
  internals_->width = width;
  internals_->height = height;
  // Returning without an engine makes engine() null and hasView() false. With failToMakeView the
  // engine exists and only hasView() is false.
  if (state.failToLoadApplication) {
    internals_->startError = "the application library cannot be loaded";
    return;
  }
  internals_->engine = std::make_unique<TestEngine>();
  internals_->makesView = !state.failToMakeView;
}

ViewController::~ViewController() {
  // The window goes first, while the Internals its procedure points to still exist.
  if (internals_->view != nullptr) DestroyWindow(internals_->view);
  --testEngine().liveControllers;
  if (!reportPath().empty()) writeReport(reportPath());
}

Engine* ViewController::engine() { return internals_->engine.get(); }

// The window is made on the first call and reused afterwards. The window class is registered once
// per process, and a failed registration is remembered, so later calls give 0 as well.
NativeWindow ViewController::viewWindow() {
  if (!hasView()) return 0;
  if (internals_->view == nullptr) {
    static const bool registered = [] {
      WNDCLASSW viewClass{};
      viewClass.lpfnWndProc = Internals::viewProcedure;
      viewClass.hInstance = GetModuleHandleW(nullptr);
      viewClass.lpszClassName = viewClassName;
      return RegisterClassW(&viewClass) != 0;
    }();
    if (!registered) return 0;
    // The parent is the message-only window, so the view does not appear on screen until a host
    // gives it another parent.
    internals_->view = CreateWindowExW(0, viewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                       internals_->width, internals_->height, HWND_MESSAGE, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(internals_->view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(internals_.get()));
  }
  return reinterpret_cast<NativeWindow>(internals_->view);
}

bool ViewController::hasView() const { return internals_->engine != nullptr && internals_->makesView; }

// A result preset in hookResults wins over everything else. Otherwise a first close is counted and
// answered with 0, which holds it back; if the application allows the exit, the closer is called,
// and the close that follows gets no answer and goes through. Without a closer, closes are not
// held.
std::optional<std::intptr_t> ViewController::handleTopLevelMessage(NativeWindow, std::uint32_t message,
                                                                   std::uintptr_t, std::intptr_t) {
  auto& state = testEngine();
  if (const auto found = state.hookResults.find(message); found != state.hookResults.end()) {
    return found->second;
  }
  if (message == message::kClose && internals_->closeWindow) {
    if (internals_->exitAllowed) return std::nullopt;
    ++state.closeRequestsHeld;
    if (state.applicationAllowsExit) {
      // Set before the closer runs, because a closer that closes directly would re-enter this
      // method and be held again.
      internals_->exitAllowed = true;
      internals_->closeWindow();
    }
    return 0;
  }
  return std::nullopt;
}

void ViewController::setWindowCloser(std::function<void()> closeWindow) {
  internals_->closeWindow = std::move(closeWindow);
}

void ViewController::forceRedraw() {
  // The frame is posted, so it is drawn after the current message. Before viewWindow() has made
  // the window, the request is dropped.
  if (internals_->view != nullptr) PostMessageW(internals_->view, testing::drawFrameMessage, 0, 0);
}

// Only the numbers change; they matter if the window has not been made yet, and an existing one
// keeps its size.
void ViewController::resize(int width, int height) {
  internals_->width = width;
  internals_->height = height;
}

const std::string& ViewController::startError() const { return internals_->startError; }

Project projectForRunFolder(const std::string& runFolder) {
  const std::string data = runFolder + "\\data";
  return {data + "\\assets", data + "\\engine", data + "\\app.dll", {}};
}

std::string executableFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // Cuts at the last separator of either kind: "D:\x\y.exe" becomes "D:\x", and a path without one
  // becomes empty.
  folder.resize(folder.find_last_of(L"\\/") == std::wstring::npos ? 0 : folder.find_last_of(L"\\/"));
  return utf8(folder);
}

unsigned monitorDpi(std::uintptr_t monitor) {
  // Each query is noted with its monitor, but all monitors share the one DPI set in the state.
  testEngine().dpiQueries.push_back(monitor);
  return testEngine().monitorDpi;
}

void resynchronizeOutputStreams() { ++testEngine().outputResyncs; }

// The plug-ins only note that their entry point ran, and with which registrar.
void registerFileDropPlugin(PluginRegistrar& registrar) {
  testEngine().pluginEntryPoints.push_back(std::string(kFileDropPluginName) + ":" + registrar.pluginName());
}

void registerClipboardPlugin(PluginRegistrar& registrar) {
  testEngine().pluginEntryPoints.push_back(std::string(kClipboardPluginName) + ":" + registrar.pluginName());
}

void registerUrlLauncherPlugin(PluginRegistrar& registrar) {
  testEngine().pluginEntryPoints.push_back(std::string(kUrlLauncherPluginName) + ":" + registrar.pluginName());
}

const std::vector<std::string>& nativePluginNames() {
  static const std::vector<std::string> names{kFileDropPluginName, kClipboardPluginName,
                                              kUrlLauncherPluginName};
  return names;
}

// Requests the registrars in the order of nativePluginNames, so registrarsRequested and
// pluginEntryPoints can be compared with that list.
void registerNativePlugins(Engine& engine) {
  registerFileDropPlugin(engine.registrarForPlugin(kFileDropPluginName));
  registerClipboardPlugin(engine.registrarForPlugin(kClipboardPluginName));
  registerUrlLauncherPlugin(engine.registrarForPlugin(kUrlLauncherPluginName));
}

}  // namespace velmora::engine

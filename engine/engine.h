#pragma once

// The host side of the engine: what a native runner needs to show `app` in a window. The types
// here are plain C++ (no toolkit types), so a Win32 host includes this header as it stands.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/binary_messenger.h"

namespace velmora::engine {

// A native window handle: an HWND on Windows, the window system's id elsewhere. 0 is none.
using NativeWindow = std::uintptr_t;

// The top-level messages the engine looks at. The codes are the Win32 message numbers, so a
// Windows host hands its messages over unchanged and other hosts translate theirs to these.
namespace message {
inline constexpr std::uint32_t kSize = 0x0005;
inline constexpr std::uint32_t kActivate = 0x0006;
inline constexpr std::uint32_t kClose = 0x0010;
inline constexpr std::uint32_t kFontChange = 0x001D;
}  // namespace message

// Where the engine finds its files: the asset folder, its own data files and the application
// library, and the arguments it hands to the application's entry point.
struct Project {
  std::string assetsFolder;
  std::string engineDataFolder;
  std::string applicationLibrary;
  std::vector<std::string> entrypointArguments;
};

// The project of the folder "data" inside a run folder (the executable's folder):
// data/assets, data/engine and data/<the platform's file name of the library `app`>.
Project projectForRunFolder(const std::string& runFolder);

// The folder of the running executable.
std::string executableFolder();

class Engine;

// The engine's handle for one native plug-in, named by the plug-in. A plug-in talks to the
// application through the host side of the message bus.
class PluginRegistrar {
 public:
  virtual ~PluginRegistrar() = default;
  virtual const std::string& pluginName() const = 0;
  virtual BinaryMessenger& messenger() = 0;
  virtual Engine& engine() = 0;
};

// One running engine: the loaded application library, the message bus and the plug-ins.
// The application's entry point runs on the first turn of the event loop after the engine is
// made, so a host registers its plug-ins before the application can call them.
class Engine {
 public:
  virtual ~Engine() = default;

  // The registrar of a plug-in; the same object for the same name. The engine remembers the
  // order in which the plug-ins asked for theirs.
  virtual PluginRegistrar& registrarForPlugin(const std::string& pluginName) = 0;
  virtual std::vector<std::string> registeredPlugins() const = 0;

  // Calls the callback once, right after the next frame has been drawn.
  virtual void setNextFrameCallback(std::function<void()> callback) = 0;

  // The system's fonts changed: the engine lays its texts out anew.
  virtual void reloadSystemFonts() = 0;

  // The host side of the message bus (plug-ins use it through their registrars).
  virtual BinaryMessenger& hostMessenger() = 0;
};

// The view of `app` for one project, of a given size in the host window's pixels, with the
// engine that drives it. When the application library cannot be loaded (or has no entry
// point), engine() is null; a host then gives up.
class ViewController {
 public:
  ViewController(int width, int height, const Project& project);
  ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  Engine* engine();
  // The view's native window (made on first request); 0 when there is no view.
  NativeWindow viewWindow();
  bool hasView() const;

  // Offers a top-level window message to the engine first. A result means the engine handled it
  // and the host must not; none means the host goes on as usual.
  //
  // A close request is held back while the application decides whether it may exit; when it
  // agrees, the engine calls the window closer, and the next close request passes.
  std::optional<std::intptr_t> handleTopLevelMessage(NativeWindow window, std::uint32_t message,
                                                     std::uintptr_t wparam, std::intptr_t lparam);

  // How the engine closes the host window once the application allowed an exit. Without one,
  // close requests are never held back.
  void setWindowCloser(std::function<void()> closeWindow);

  // Draws a new frame soon, even when nothing changed (and when the window is still hidden).
  void forceRedraw();

  // Resizes the view (the host's client area changed).
  void resize(int width, int height);

  // The error of a failed start, for the host's log or console; empty when the engine runs.
  const std::string& startError() const;

  struct Internals;
  Internals& internals() { return *internals_; }

 private:
  std::unique_ptr<Internals> internals_;
};

// The DPI of a monitor, 96 where the window system scales by itself.
unsigned monitorDpi(std::uintptr_t monitor);

// Resynchronises the engine's output streams with a newly opened console.
void resynchronizeOutputStreams();

}  // namespace velmora::engine

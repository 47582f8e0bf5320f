#pragma once

// The application side of the engine: what `app` sees of it. The engine calls the library's
// one exported entry symbol with this interface; the library keeps it for every caller inside.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/binary_messenger.h"

class QWidget;

namespace velmora::engine {

// An error that the UI toolkit reports: an exception that escaped an event handler, a channel
// handler or a frame callback. There is a stack trace only when the thrower recorded one.
struct FrameworkError {
  std::string exception;
  std::optional<std::string> stackTrace;
  std::exception_ptr thrown = nullptr;  // the exception itself, when one was caught, for a handler that tells kinds apart
};

using FrameworkErrorHandler = std::function<void(const FrameworkError& error)>;

// Decides whether the application may exit: the handler answers through the callback, now or
// after some asynchronous work.
using ExitRequestHandler = std::function<void(std::function<void(bool mayExit)> answer)>;

class AppEngine {
 public:
  virtual ~AppEngine() = default;

  // The host widget that the application builds its root view into; it fills the window.
  virtual QWidget* view() = 0;

  // The application side of the message bus.
  virtual BinaryMessenger& messenger() = 0;

  // Runs the callback once, right after the next frame has been drawn (and asks for one).
  virtual void addNextFrameCallback(std::function<void()> callback) = 0;

  virtual void setExitRequestHandler(ExitRequestHandler handler) = 0;

  // Replaces the handler of framework errors; an empty one restores the default presentation.
  virtual void setFrameworkErrorHandler(FrameworkErrorHandler handler) = 0;
  // The toolkit's default presentation of a framework error: it prints it to the console.
  virtual void presentFrameworkError(const FrameworkError& error) = 0;

  virtual const std::string& assetsFolder() const = 0;
  virtual const std::vector<std::string>& entrypointArguments() const = 0;
};

// The entry symbol that the library `app` exports, and its type.
inline constexpr const char* kAppEntrySymbol = "velmoraAppEntry";
using AppEntryPoint = void (*)(AppEngine* engine);

// The engine of this process as the application sees it; null before the entry symbol ran.
AppEngine* appEngine();
void setAppEngine(AppEngine* engine);

}  // namespace velmora::engine

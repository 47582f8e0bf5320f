#pragma once

// Inside the engine: the message bus, the engine object and its view. Not for hosts or `app`.

#include <QLibrary>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "engine/app_engine.h"
#include "engine/engine.h"

namespace velmora::engine {

// The two sides of the bus. A message sent on one side reaches the handler that the other side
// set for the channel, one event-loop turn later; with no handler there it is answered empty.
class MessageBus {
 public:
  MessageBus();
  ~MessageBus();

  BinaryMessenger& hostSide();
  BinaryMessenger& appSide();

 private:
  class Side;
  std::unique_ptr<QObject> context_;  // pending deliveries die with it
  std::unique_ptr<Side> host_;
  std::unique_ptr<Side> app_;
};

// The widget that `app` builds into; black until the application draws over it.
class EngineView : public QWidget {
 public:
  EngineView();
};

class EngineCore final : public Engine, public AppEngine {
 public:
  EngineCore(const Project& project, QWidget* view);
  ~EngineCore() override;

  // Loads the application library and finds its entry symbol; false with startError() set when
  // that fails. The entry point then runs on the next event-loop turn.
  bool start();
  const std::string& startError() const { return startError_; }

  // Engine
  PluginRegistrar& registrarForPlugin(const std::string& pluginName) override;
  std::vector<std::string> registeredPlugins() const override;
  void setNextFrameCallback(std::function<void()> callback) override;
  void reloadSystemFonts() override;
  BinaryMessenger& hostMessenger() override { return bus_.hostSide(); }

  // AppEngine
  QWidget* view() override { return view_; }
  BinaryMessenger& messenger() override { return bus_.appSide(); }
  void addNextFrameCallback(std::function<void()> callback) override;
  void setExitRequestHandler(ExitRequestHandler handler) override;
  void setFrameworkErrorHandler(FrameworkErrorHandler handler) override;
  void presentFrameworkError(const FrameworkError& error) override;
  const std::string& assetsFolder() const override { return project_.assetsFolder; }
  const std::vector<std::string>& entrypointArguments() const override {
    return project_.entrypointArguments;
  }

  void scheduleFrame();
  // Asks the application whether it may exit; false when there is nobody to ask.
  bool requestExit(std::function<void()> onExitAllowed);
  bool exitRequestPending() const { return exitPending_; }

  // Hands an error to the application's handler, or to the default presentation.
  void reportFrameworkError(const FrameworkError& error);

  // The engine that reports the errors of the toolkit: the one made last that still lives.
  static EngineCore* current();

 private:
  class Registrar;

  void drawFrame();
  void runEntryPoint();

  Project project_;
  QPointer<QWidget> view_;
  MessageBus bus_;
  std::unique_ptr<QObject> context_;
  QLibrary library_;
  AppEntryPoint entryPoint_ = nullptr;
  std::string startError_;
  std::map<std::string, std::unique_ptr<Registrar>> registrars_;
  std::vector<std::string> registrationOrder_;
  std::vector<std::function<void()>> frameCallbacks_;
  bool frameScheduled_ = false;
  ExitRequestHandler exitHandler_;
  bool exitPending_ = false;
  FrameworkErrorHandler errorHandler_;
};

// Runs a callback of the engine; an exception is reported as a framework error.
void runGuarded(const std::function<void()>& body);

}  // namespace velmora::engine

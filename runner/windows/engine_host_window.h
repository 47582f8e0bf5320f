// The main window with the engine's view of `app` as its content.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "runner/windows/win32_window.h"

namespace velmora::runner {

class EngineHostWindow : public Win32Window {
 public:
  explicit EngineHostWindow(const engine::Project& project);
  ~EngineHostWindow() override;

  // The running view; null before the window exists and after it is gone.
  engine::ViewController* viewController() { return viewController_.get(); }

 protected:
  LRESULT routeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
  bool afterCreate() override;
  void beforeDestroy() override;

 private:
  engine::Project project_;
  std::unique_ptr<engine::ViewController> viewController_;
};

}  // namespace velmora::runner

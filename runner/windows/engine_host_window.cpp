#include "runner/windows/engine_host_window.h"

#include "engine/plugins/native_plugins.h"

namespace velmora::runner {

EngineHostWindow::EngineHostWindow(const engine::Project& project) : project_(project) {}

EngineHostWindow::~EngineHostWindow() {
  // While this object is whole: the base destructor would no longer reach beforeDestroy.
  tearDown();
}

bool EngineHostWindow::afterCreate() {
  if (!Win32Window::afterCreate()) return false;

  const RECT client = clientArea();
  // The old view goes before the new one starts its engine.
  viewController_.reset();
  viewController_ = std::make_unique<engine::ViewController>(
      client.right - client.left, client.bottom - client.top, project_);
  engine::Engine* const engine = viewController_->engine();
  if (engine == nullptr || !viewController_->hasView()) return false;

  engine::registerNativePlugins(*engine);
  attachContent(reinterpret_cast<HWND>(viewController_->viewWindow()));

  // The engine may hold a close request back while `app` decides; once it agrees, the window
  // is asked to close again, after the current message, when the engine no longer holds it.
  const HWND window = windowHandle();
  viewController_->setWindowCloser([window] { PostMessageW(window, WM_CLOSE, 0, 0); });

  // Hidden until `app` has drawn its first frame, so no empty window flashes up.
  engine->setNextFrameCallback([this] { revealWindow(); });
  viewController_->forceRedraw();
  return true;
}

LRESULT EngineHostWindow::routeMessage(HWND window, UINT message, WPARAM wparam,
                                       LPARAM lparam) noexcept {
  if (viewController_ != nullptr) {
    const std::optional<std::intptr_t> handled = viewController_->handleTopLevelMessage(
        reinterpret_cast<engine::NativeWindow>(window), message, wparam, lparam);
    if (handled) return *handled;
  }
  if (message == WM_FONTCHANGE && viewController_ != nullptr) {
    if (engine::Engine* const engine = viewController_->engine()) engine->reloadSystemFonts();
  }
  return Win32Window::routeMessage(window, message, wparam, lparam);
}

void EngineHostWindow::beforeDestroy() { viewController_.reset(); }

}  // namespace velmora::runner

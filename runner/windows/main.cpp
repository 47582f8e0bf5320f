// The program's Windows entry point: the main window with the engine's view of `app`, and the
// message loop that drives everything until the window closes.
#include <windows.h>

#include <objbase.h>

#include <cstdlib>

#include "engine/engine.h"
#include "runner/windows/command_line.h"
#include "runner/windows/debug_console.h"
#include "runner/windows/engine_host_window.h"

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  using namespace velmora;

  // A run from a console writes there; a run under a debugger gets a console of its own.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) runner::openDebugConsole();

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  engine::Project project = engine::projectForRunFolder(engine::executableFolder());
  project.entrypointArguments = runner::commandLineArguments();

  runner::EngineHostWindow window(project);
  if (!window.openWindow(L"Velmora", {10, 10}, {1280, 720})) return EXIT_FAILURE;
  window.setQuitWhenClosed(true);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  CoUninitialize();
  return EXIT_SUCCESS;
}

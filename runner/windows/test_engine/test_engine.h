// A stand-in for the engine layer where the real one cannot be built: it implements the host API
// of engine/engine.h with a plain Win32 child window as the view, draws "frames" when asked, and
// records what the runner did with it. Tests set its knobs and read its records; a separate
// process (the cross-built executable) takes the knobs from the environment instead:
//   VELMORA_TEST_ENGINE_DPI=<dpi>               the DPI of every monitor
//   VELMORA_TEST_ENGINE_FAIL=application|view   the application library or its view fails
//   VELMORA_TEST_ENGINE_REPORT=<file>           after the first frame: ask to close the window,
//                                               and when the view goes, write the records there
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace velmora::engine::testing {

struct TestEngineState {
  // Knobs.
  unsigned monitorDpi = 96;
  bool failToLoadApplication = false;
  bool failToMakeView = false;
  // Results of the top-level hook for these messages: the host must not handle them itself.
  std::map<std::uint32_t, std::intptr_t> hookResults;
  // Whether the application, asked about an exit, allows it.
  bool applicationAllowsExit = true;

  // Records.
  std::vector<std::uintptr_t> dpiQueries;
  Project project;
  int viewWidth = 0;
  int viewHeight = 0;
  int liveControllers = 0;
  std::vector<std::string> registrarsRequested;
  // Each plug-in's registration entry point with the name of the registrar it was given.
  std::vector<std::string> pluginEntryPoints;
  int framesDrawn = 0;
  bool windowVisibleAtFirstFrame = false;
  int fontReloads = 0;
  int outputResyncs = 0;
  int closeRequestsHeld = 0;
};

TestEngineState& testEngine();

// Back to the defaults: no knobs, no records.
void resetTestEngine();

// The view window of the stand-in: draws a frame when this message arrives.
inline constexpr std::uint32_t drawFrameMessage = 0x8000 + 0x51;  // WM_APP + 0x51

}  // namespace velmora::engine::testing

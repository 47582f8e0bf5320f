/*
 * Allocates a console and reopens the C output streams on it; the engine is told to resynchronize
 * last, when the streams already point there.
 */
#include "runner/windows/debug_console.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <iostream>

#include "engine/engine.h"

namespace velmora::runner {

void openDebugConsole() {
  if (!AllocConsole()) return;
  FILE* reopened = nullptr;
  if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
  engine::resynchronizeOutputStreams();
}

}  // namespace velmora::runner

#include "app/shell/startup/process_end.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/data/profile/profile_storage.h"
#include "app/platform/log_file.h"

namespace velmora {

namespace {

void closeBoxesAndEnd() {
  try {
    closeProfileStorage();
  } catch (const std::exception& error) {
    logWarning(std::string("Boxen beim Beenden nicht geschlossen: ") + error.what());
  }
  std::fflush(nullptr);
  // The runner ends with 0 after its event loop, whatever the loop returned.
  std::_Exit(0);
}

bool& exitAllowed() {
  static bool allowed = false;
  return allowed;
}

}  // namespace

void markExitAllowed() { exitAllowed() = true; }

void endProcessAfterQuit() {
  static bool armed = false;
  if (armed || !exitAllowed()) return;
  armed = true;
  // Routines added last run first, before those of Qt's own modules.
  qAddPostRoutine(closeBoxesAndEnd);
}

}  // namespace velmora

#include "app/shell/startup/framework_errors.h"

#include "app/platform/log_file.h"
#include "engine/app_engine.h"

namespace velmora {

void onFrameworkError(engine::AppEngine& engine, const engine::FrameworkError& error) {
  std::optional<std::string_view> stackTrace;
  if (error.stackTrace) stackTrace = *error.stackTrace;
  logError("UI-Fehler", std::string_view(error.exception), stackTrace);
  engine.presentFrameworkError(error);
}

void installFrameworkErrorHandler(engine::AppEngine& engine) {
  engine.setFrameworkErrorHandler(
      [&engine](const engine::FrameworkError& error) { onFrameworkError(engine, error); });
}

}  // namespace velmora

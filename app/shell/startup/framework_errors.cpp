/*
 * Offers a framework error to the tellUser callback first, and logs and presents it only if the
 * callback does not take it.
 */
#include "app/shell/startup/framework_errors.h"

#include "app/platform/log_file.h"
#include "engine/app_engine.h"

namespace velmora {
namespace {

bool toldTheUser(const engine::FrameworkError& error, const TellUser& tellUser) {
  if (!tellUser || !error.thrown) return false;
  try {
    // Rethrowing is the way to get the exception object out of the stored pointer; anything not
    // derived from std::exception cannot be passed to tellUser and goes to the log.
    std::rethrow_exception(error.thrown);
  } catch (const std::exception& thrown) {
    return tellUser(thrown);
  } catch (...) {
    return false;
  }
}

}  // namespace

void onFrameworkError(engine::AppEngine& engine, const engine::FrameworkError& error, const TellUser& tellUser) {
  if (toldTheUser(error, tellUser)) return;
  std::optional<std::string_view> stackTrace;
  if (error.stackTrace) stackTrace = *error.stackTrace;
  logError("UI-Fehler", std::string_view(error.exception), stackTrace);
  engine.presentFrameworkError(error);
}

void installFrameworkErrorHandler(engine::AppEngine& engine, TellUser tellUser) {
  // The engine is captured by reference and must outlive the handler.
  engine.setFrameworkErrorHandler([&engine, tellUser = std::move(tellUser)](const engine::FrameworkError& error) {
    onFrameworkError(engine, error, tellUser);
  });
}

}  // namespace velmora

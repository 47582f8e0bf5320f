#pragma once

namespace velmora::engine {
class AppEngine;
struct FrameworkError;
}  // namespace velmora::engine

namespace velmora {

// The handler of errors that the UI framework reports: one ERROR record "UI-Fehler" with the
// exception and its stack trace, then the framework's default presentation (the console).
void onFrameworkError(engine::AppEngine& engine, const engine::FrameworkError& error);

// Installs onFrameworkError for the life of the process.
void installFrameworkErrorHandler(engine::AppEngine& engine);

}  // namespace velmora

#pragma once

#include <exception>
#include <functional>

namespace velmora::engine {
class AppEngine;
struct FrameworkError;
}  // namespace velmora::engine

namespace velmora {

// Tells the user of an error that escaped the window's handlers, over the given window, and
// answers whether it did (a write the disk refused); false leaves the error to the log.
using TellUser = std::function<bool(const std::exception& error)>;

// The handler of errors that the UI framework reports: one ERROR record "UI-Fehler" with the
// exception and its stack trace, then the framework's default presentation (the console). An
// error that `tellUser` takes (a failed write of a change made in the window) is told to the
// user instead, and logged as a warning there.
void onFrameworkError(engine::AppEngine& engine, const engine::FrameworkError& error, const TellUser& tellUser = {});

// Installs onFrameworkError for the life of the process.
void installFrameworkErrorHandler(engine::AppEngine& engine, TellUser tellUser = {});

}  // namespace velmora

#pragma once

#include <QObject>
#include <string>

namespace velmora {

// The routed application's location: one of the page paths ("/home", "/tasks", "/brainstorm",
// "/settings") or any other text, which shows the error page. `go` replaces the location; going
// to the location already shown changes nothing.
class AppRouter : public QObject {
  Q_OBJECT

 public:
  explicit AppRouter(std::string initialLocation);

  const std::string& location() const { return location_; }
  void go(const std::string& location);

 signals:
  void locationChanged();

 private:
  std::string location_;
};

// Where the router starts: "/brainstorm" when the engine asks for its default route "/", else
// the engine's route.
std::string initialLocationFor(const std::string& engineInitialRoute = "/");

// The one router of the process, made at its first use and kept until the process ends, so a
// sign-out and the next sign-in come back to the same location.
AppRouter& appRouter();

}  // namespace velmora

/*
 * Keeps the current location and stores a new one before it emits the signal, so a directly
 * connected slot already reads the new value from location().
 */
#include "app/shell/frame/app_router.h"

#include <utility>

namespace velmora {

AppRouter::AppRouter(std::string initialLocation) : location_(std::move(initialLocation)) {}

void AppRouter::go(const std::string& location) {
  if (location == location_) return;
  location_ = location;
  emit locationChanged();
}

std::string initialLocationFor(const std::string& engineInitialRoute) {
  return engineInitialRoute == "/" ? "/brainstorm" : engineInitialRoute;
}

AppRouter& appRouter() {
  static auto* router = new AppRouter(initialLocationFor());
  return *router;
}

}  // namespace velmora

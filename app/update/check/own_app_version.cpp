/*
 * Cuts the compiled-in version text at its first plus sign; without one, the whole text is
 * returned.
 */
#include "app/update/check/own_app_version.h"

#ifndef VELMORA_APP_VERSION
#error "VELMORA_APP_VERSION is the VERSION file's text; the build sets it."
#endif

namespace velmora {

std::string ownAppVersion() {
  const std::string version = VELMORA_APP_VERSION;
  return version.substr(0, version.find('+'));
}

}  // namespace velmora

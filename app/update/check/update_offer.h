#pragma once

#include <optional>
#include <string>

#include "app/update/check/update_package.h"

namespace velmora {

// A version newer than the running one, with its pages and, when the service has one for this
// system, the signed installer.
struct UpdateOffer {
  std::string version;
  std::string downloadUrl;  // the page for a manual download
  std::string notesUrl;     // the page that tells what is new
  std::optional<UpdatePackage> package;

  bool operator==(const UpdateOffer&) const = default;
};

}  // namespace velmora

#pragma once

#include <string>

#include "app/update/check/update_package.h"

namespace velmora {

// Whether the file at path is still the package that was downloaded: a plain file (not a link)
// of exactly the announced size whose bytes carry the package's signature under the public key.
// Run again right before the install script is started, since hours may lie between the download
// and an install on closing. Never throws.
bool verifyPackageFile(const std::string& path, const UpdatePackage& package, const std::string& publicKey);

}  // namespace velmora

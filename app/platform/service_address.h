#pragma once

#include <string>

namespace velmora {

// The service's base address: the environment variable VELMORA_SERVICE_BASE_ADDRESS when it is
// set and not empty at the first call, else the build setting of the same name. The sync
// server, the e-mail code service, the update check and the usage upload all live below it.
std::string serviceBaseAddress();

// The sync server's default address: the base followed by "/sync".
std::string syncAddressOf(const std::string& baseAddress);
// The e-mail code service: the base followed by "/api".
std::string codeServiceAddressOf(const std::string& baseAddress);

}  // namespace velmora

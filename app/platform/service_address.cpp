#include "app/platform/service_address.h"

#ifndef VELMORA_SERVICE_BASE_ADDRESS
#error "VELMORA_SERVICE_BASE_ADDRESS names the service's base address; the build sets it."
#endif

namespace velmora {

std::string serviceBaseAddress() { return VELMORA_SERVICE_BASE_ADDRESS; }

std::string syncAddressOf(const std::string& baseAddress) { return baseAddress + "/sync"; }

std::string codeServiceAddressOf(const std::string& baseAddress) { return baseAddress + "/api"; }

}  // namespace velmora

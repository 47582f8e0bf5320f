#include "app/platform/service_address.h"

#include <cstdlib>

#ifndef VELMORA_SERVICE_BASE_ADDRESS
#error "VELMORA_SERVICE_BASE_ADDRESS names the service's base address; the build sets it."
#endif

namespace velmora {

std::string serviceBaseAddress() {
  // Read once: every client made later in the run talks to the same service.
  static const std::string address = [] {
    const char* variable = std::getenv("VELMORA_SERVICE_BASE_ADDRESS");
    return variable && *variable ? std::string(variable) : std::string(VELMORA_SERVICE_BASE_ADDRESS);
  }();
  return address;
}

std::string syncAddressOf(const std::string& baseAddress) { return baseAddress + "/sync"; }

std::string codeServiceAddressOf(const std::string& baseAddress) { return baseAddress + "/api"; }

}  // namespace velmora

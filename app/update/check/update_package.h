#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// The signed installer that the service offers: an https address on the service's own host, its
// size in bytes and the Ed25519 signature of its bytes in standard Base64.
struct UpdatePackage {
  std::string url;
  std::uint64_t size = 0;  // greater than 0
  std::string signature;

  bool operator==(const UpdatePackage&) const = default;
};

// The package entry {"url", "groesse", "ed25519"}. An entry that is not complete, or whose size is
// no whole number above 0, gives none without a log line; an address on another host than that
// of serviceBaseAddress logs "Update-Paket mit fremder Adresse abgelehnt: <url>", one on that host
// without https "Update-Paket ohne https abgelehnt: <url>", and both give none, since the package
// would come from somewhere the service does not vouch for.
std::optional<UpdatePackage> parseUpdatePackage(const nlohmann::ordered_json& value,
                                                const std::string& serviceBaseAddress);

}  // namespace velmora

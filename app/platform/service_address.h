#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The service's base address: the environment variable VELMORA_SERVICE_BASE_ADDRESS when it is
// set, not empty and acceptable (acceptedServiceAddressOverride) at the first call, else the build
// setting of the same name. The sync server, the e-mail code service, the update check and the
// usage upload all live below it.
std::string serviceBaseAddress();

// What an environment value may replace the build setting with: an https address, or an http
// one whose host is this computer (127.x.x.x, [::1] or localhost), so that a stray variable never
// sends passwords in the clear. Anything else gives none.
std::optional<std::string> acceptedServiceAddressOverride(std::string_view value);

// The address a run uses for the environment value (none when unset) and the build setting; an
// ignored value leaves a WARN line in the log.
std::string chooseServiceBaseAddress(const char* environmentValue, const std::string& buildSetting);

// The sync server's default address: the base followed by "/sync".
std::string syncAddressOf(const std::string& baseAddress);
// The e-mail code service: the base followed by "/api".
std::string codeServiceAddressOf(const std::string& baseAddress);

}  // namespace velmora

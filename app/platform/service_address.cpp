/*
 * Settles which base address the run uses and derives the addresses below it. serviceBaseAddress
 * reads the environment once and hands the value to chooseServiceBaseAddress, which takes it only
 * if acceptedServiceAddressOverride agrees and otherwise falls back to the build setting. The
 * check works on the text alone, with no name lookup: the scheme decides whether the host that
 * hostOf cuts out must also be this computer.
 */
#include "app/platform/service_address.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app/platform/log_file.h"

#ifndef VELMORA_SERVICE_BASE_ADDRESS
#error "VELMORA_SERVICE_BASE_ADDRESS names the service's base address; the build sets it."
#endif

namespace velmora {

namespace {

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // Taken as unsigned char because tolower is undefined for negative values, which bytes above
  // 0x7F would be where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// 127.0.0.0/8 written as four decimal parts, the way the fakes and scripts name it.
bool isLoopbackIpv4(std::string_view host) {
  int parts = 0;
  std::size_t start = 0;
  while (start <= host.size()) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view part = host.substr(start, dot - start);
    const bool digits = std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    // At most three digits also keeps stoi below from throwing on an empty, non-numeric or huge
    // part.
    if (part.empty() || part.size() > 3 || !digits) return false;
    if (std::stoi(std::string(part)) > 255) return false;
    if (parts == 0 && part != "127") return false;
    ++parts;
    start = dot + 1;
  }
  return parts == 4;
}

// The host of "scheme://[user@]host[:port][/…]", lower-cased, brackets of an IPv6 host kept.
std::optional<std::string> hostOf(std::string_view rest) {
  const std::string_view authority = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
  // Without this, "localhost:x@other" would be cut at the colon and pass as localhost, although
  // the host is "other".
  if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in the address
  std::string_view host = authority;
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // An IPv6 host has colons of its own, so it ends at the bracket: "[::1]:8080" gives "[::1]".
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, std::min(host.find(':'), host.size()));
  }
  if (host.empty()) return std::nullopt;
  return lowerCase(host);
}

}  // namespace

std::optional<std::string> acceptedServiceAddressOverride(std::string_view value) {
  // Refuses spaces and control characters anywhere in the value, line breaks included.
  if (value.empty() || std::any_of(value.begin(), value.end(), [](unsigned char c) { return c <= ' '; })) {
    return std::nullopt;
  }
  const std::string lower = lowerCase(value);
  const bool secure = lower.starts_with("https://");
  if (!secure && !lower.starts_with("http://")) return std::nullopt;
  const std::optional<std::string> host = hostOf(std::string_view(value).substr(secure ? 8 : 7));
  if (!host) return std::nullopt;
  if (!secure && *host != "localhost" && *host != "[::1]" && !isLoopbackIpv4(*host)) return std::nullopt;
  // The value goes back as it was written; the lower-cased copies serve only the comparisons,
  // since a path may depend on case.
  return std::string(value);
}

std::string chooseServiceBaseAddress(const char* environmentValue, const std::string& buildSetting) {
  if (environmentValue == nullptr || *environmentValue == '\0') return buildSetting;
  if (std::optional<std::string> accepted = acceptedServiceAddressOverride(environmentValue)) return *accepted;
  logWarning(std::string("VELMORA_SERVICE_BASE_ADDRESS ignoriert (nur https, http nur für diesen Rechner): ") +
             environmentValue);
  return buildSetting;
}

// The first call may log the warning about an ignored value, so the log should be open or holding
// lines by then. A later change to the environment has no effect.
std::string serviceBaseAddress() {
  // Read once: every client made later in the run talks to the same service.
  static const std::string address =
      chooseServiceBaseAddress(std::getenv("VELMORA_SERVICE_BASE_ADDRESS"), VELMORA_SERVICE_BASE_ADDRESS);
  return address;
}

// The suffix brings its own slash, so the base is expected without one at its end.
std::string syncAddressOf(const std::string& baseAddress) { return baseAddress + "/sync"; }

std::string codeServiceAddressOf(const std::string& baseAddress) { return baseAddress + "/api"; }

}  // namespace velmora

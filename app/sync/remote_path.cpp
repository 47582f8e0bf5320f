/*
 * Builds request paths from untrusted text by escaping it byte by byte. Only the remote id goes
 * through the escaping; the tail is appended as given, so its caller encodes any value inside it.
 */
#include "app/sync/remote_path.h"

#include <stdexcept>

namespace velmora {

std::string encodePathSegment(std::string_view value) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  if (value.empty() || value == "." || value == "..") {
    throw std::invalid_argument("\"" + std::string(value) + "\" cannot be a path segment");
  }
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    // A plain char may be negative from 0x80 up, and the shift below would then index outside the
    // digit table.
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (kept) {
      encoded += c;
    } else {
      encoded += '%';
      // High half first: "/" is 0x2F and becomes "%2F".
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    }
  }
  return encoded;
}

std::string spacePath(std::string_view remoteId, std::string_view tail) {
  return "/spaces/" + encodePathSegment(remoteId) + std::string(tail);
}

}  // namespace velmora

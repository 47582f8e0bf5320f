#pragma once

#include <string>
#include <string_view>

namespace velmora {

// A value (a remote space id, an image id) written as exactly one path segment: every byte but
// the letters, digits, ".", "-", "_" and "~" is percent-encoded, so "/", "?", "#" or "%" in it
// cannot turn a request that carries the token into another one. URL parsers decode "%2E"
// and resolve dot segments, so "", "." and ".." cannot be one segment at all: they raise
// std::invalid_argument.
std::string encodePathSegment(std::string_view value);

// "/spaces/<remote id>" followed by the tail ("/pull", "/bilder/<id>", ...).
std::string spacePath(std::string_view remoteId, std::string_view tail);

}  // namespace velmora

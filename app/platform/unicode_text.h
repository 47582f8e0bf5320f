#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Text helpers for UTF-8 names and e-mail addresses, which users type with any letters.
// Bytes that are not valid UTF-8 pass through unchanged.

// Without white space at both ends: the Unicode White_Space characters and the byte order mark.
std::string trimWhiteSpace(std::string_view text);

// Every letter replaced by its simple Unicode lower-case form ("Ä" gives "ä").
std::string toLowerCase(std::string_view text);

}  // namespace velmora

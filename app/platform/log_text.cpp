/*
 * Makes text fit for one log line in two steps: the cut is chosen on the raw bytes, then the kept
 * bytes are copied with control characters escaped. Escapes do not count towards the length, so
 * the result can be longer than the limit.
 */
#include "app/platform/log_text.h"

#include <cstdio>

namespace velmora {

std::string logExcerpt(std::string_view text, std::size_t length) {
  std::size_t end = text.size();
  if (end > length) {
    // The byte at end is the first one dropped. With length 2, "aé" (61 C3 A9) has the
    // continuation byte A9 there, so end steps back to 1 and only "a" stays.
    end = length;
    // Back to the start of a UTF-8 sequence, so the cut leaves no broken character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  std::string excerpt;
  excerpt.reserve(end + 32);
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      excerpt += "\\r";
    } else if (c == '\n') {
      excerpt += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      excerpt += escaped;
    } else {
      excerpt += static_cast<char>(c);
    }
  }
  if (end < text.size()) excerpt += "… (" + std::to_string(text.size()) + " Bytes)";
  return excerpt;
}

}  // namespace velmora

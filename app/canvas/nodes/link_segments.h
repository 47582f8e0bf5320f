#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One piece of a node label: plain text, or a web address with the address it opens.
struct TextSegment {
  std::string text;
  std::optional<std::string> url;

  friend bool operator==(const TextSegment&, const TextSegment&) = default;
  // "Text(<text>)" or "Link(<text> -> <url>)", for logs and test messages.
  std::string toString() const;
};

// The label cut into plain runs and links. A link starts at "http://", "https://" or "www." in
// any case and runs to the next blank, "<" or ">"; sentence punctuation and unbalanced closing
// brackets at its end are left to the following text. Never empty.
std::vector<TextSegment> splitLinks(std::string_view text);
inline std::vector<TextSegment> splitLinkSegments(std::string_view text) { return splitLinks(text); }

// True when the text parses as an address whose scheme is http or https (in any case).
bool isWebLink(std::string_view text);

// Hands a web address to the system's browser; anything else is never opened. Labels come from
// other members, so a failure is only logged.
void openNodeLink(const std::string& url);

}  // namespace velmora

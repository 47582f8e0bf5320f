#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The most characters of text from outside (a server's answer, message or id) that one log line
// carries.
inline constexpr std::size_t kLogExcerptLength = 300;

// The text as a log line may carry it: CR, LF and the other control characters escaped
// ("\r", "\n", "\x1b"), so it cannot start a line of its own, and cut after `length`
// bytes of the original with "… (<n> Bytes)" giving the full length. A cut never
// splits a UTF-8 sequence.
std::string logExcerpt(std::string_view text, std::size_t length = kLogExcerptLength);

}  // namespace velmora

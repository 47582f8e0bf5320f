#pragma once

#include <string_view>

namespace velmora::store {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Orders two valid UTF-8 texts by their UTF-16 code units (negative, 0, positive).
// UTF-8 byte order is code point order; the two orders part only where a character above
// U+FFFF (a surrogate pair, 0xD800..) meets one of U+E000..U+FFFF.
int compareUtf16(std::string_view a, std::string_view b);

}  // namespace velmora::store

// Text from outside as a log line carries it.
#include "app/platform/log_text.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// The limit counts bytes of the input. Nine letters and a two-byte ä make 11 bytes, so a cut at 10
// would split the ä and the excerpt stops after nine.
TEST(LogExcerptTest, EscapesLineBreaksAndControlsAndCutsLongTextWithoutBreakingACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t length;
    std::string excerpt;
  };
  const Case cases[] = {
      {"plain", "Server error", 300, "Server error"},
      {"a forged line", "x\r\n2026-01-01T00:00:00.000  INFO  forged", 300,
       "x\\r\\n2026-01-01T00:00:00.000  INFO  forged"},
      {"other controls", std::string("a\tb\x1b[2Jc\x7f", 9), 300, "a\\x09b\\x1b[2Jc\\x7f"},
      {"long", std::string(1000, 'z'), 10, "zzzzzzzzzz… (1000 Bytes)"},
      {"a cut inside an umlaut", "abcdefghiä", 10, "abcdefghi… (11 Bytes)"},
      {"exactly the length", "abcde", 5, "abcde"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logExcerpt(c.text, c.length), c.excerpt) << c.name;
  }
  // Each line break becomes two characters, so the kept part may double; the 32 leave room for the
  // ellipsis and byte count.
  EXPECT_LE(logExcerpt(std::string(200'000'000 / 1000, '\n')).size(), 2 * kLogExcerptLength + 32);
}

}  // namespace
}  // namespace velmora

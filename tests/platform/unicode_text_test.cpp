#include "app/platform/unicode_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct Case {
  std::string_view input;
  std::string_view expected;
};

TEST(UnicodeText, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
  const Case cases[] = {
      {"  Anna  ", "Anna"},
      {"\t\r\n Anna Bea \x0B\x0C", "Anna Bea"},
      {"\xC2\xA0" "Anna\xE3\x80\x80", "Anna"},             // no-break space, ideographic space
      {"\xEF\xBB\xBF" "Anna\xE2\x80\xAF", "Anna"},         // byte order mark, narrow no-break space
      {" \xC2\xA0 \xE2\x80\x8A ", ""},
      {"", ""},
      {"\xE2\x80\x8B" "Anna", "\xE2\x80\x8B" "Anna"},     // zero-width space is no white space
      {" \xFF" "Anna\xC3 ", "\xFF" "Anna\xC3"},           // stray bytes are text
  };
  for (const Case& c : cases) EXPECT_EQ(trimWhiteSpace(c.input), c.expected) << c.input;
}

TEST(UnicodeText, LowerCasesEveryScriptAndKeepsStrayBytes) {
  const Case cases[] = {
      {"Anna@Example.ORG", "anna@example.org"},
      {"\xC3\x84RGER \xC3\x96L", "\xC3\xA4rger \xC3\xB6l"},               // Ä Ö
      {"\xD0\x90\xD0\x9D\xD0\x9D\xD0\x90", "\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0"},  // АННА
      {"\xCE\x91\xCE\xA9", "\xCE\xB1\xCF\x89"},                           // ΑΩ
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                           // Deseret, four bytes
      {"\xC3\x9F 1-2_3", "\xC3\x9F 1-2_3"},                               // ß has no lower form
      {"A\xFF" "B\xC0\x81" "C\xED\xA0\x80", "a\xFF" "b\xC0\x81" "c\xED\xA0\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(toLowerCase(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace velmora

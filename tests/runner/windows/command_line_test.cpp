// UTF-16 to UTF-8 and the argument list handed to the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/windows/command_line.h"

namespace velmora::runner {
namespace {

TEST(ToUtf8TextTest, ConvertsValidTextAndGivesEmptyTextOnFailure) {
  struct Case {
    const wchar_t* text;
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, ""},
      {L"", ""},
      {L"Velmora", "Velmora"},
      {L"Gr\u00fc\u00dfe \u20ac", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"},
      // A surrogate pair is one character of four bytes.
      {L"\xD83D\xDE80", "\xf0\x9f\x9a\x80"},
      // Unpaired surrogates cannot be written as UTF-8.
      {L"\xD800", ""},
      {L"a\xDC00z", ""},
      {L"end\xD83D", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toUtf8Text(c.text), c.expected);
  }
}

TEST(CommandLineArgumentsTest, LeavesOutTheProgramAndKeepsUnconvertibleWordsAsEmptyTexts) {
  struct Case {
    const wchar_t* commandLine;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {L"\"C:\\Program Files\\Velmora\\Velmora.exe\"", {}},
      {L"Velmora.exe --open \"C:\\Users\\Ana\\Plan f\u00fcr Mai.json\"",
       {"--open", "C:\\Users\\Ana\\Plan f\xc3\xbcr Mai.json"}},
      {L"Velmora.exe \"\" second", {"", "second"}},
      {L"Velmora.exe first \xD800 third", {"first", "", "third"}},
      {L"Velmora.exe \"say \\\"hi\\\"\"", {"say \"hi\""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commandLineArguments(c.commandLine), c.expected);
  }
}

}  // namespace
}  // namespace velmora::runner

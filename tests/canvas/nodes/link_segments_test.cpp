#include "app/canvas/nodes/link_segments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Joins the segments into one string, so a single comparison covers their kind, order, text and
// target.
std::string shown(const std::vector<TextSegment>& segments) {
  std::string text;
  for (const TextSegment& segment : segments) text += segment.toString();
  return text;
}

TEST(LinkSegmentsTest, SplitsLabelsIntoTextAndLinks) {
  // Closing punctuation goes back to the text, but a bracket opened inside the address stays:
  // a_(b)) keeps its first closing bracket and gives up the second. Schemes and www match in any
  // case and keep their spelling. A no-break or em space ends an address just as a plain blank
  // does.
  const std::pair<std::string, std::string> rows[] = {
      {"Visit www.a.de.", "Text(Visit )Link(www.a.de -> https://www.a.de)Text(.)"},
      {"", "Text()"},
      {"no address here", "Text(no address here)"},
      {"(see https://x.org/a_(b))", "Text((see )Link(https://x.org/a_(b) -> https://x.org/a_(b))Text())"},
      {"HTTPS://EXAMPLE.COM/A", "Link(HTTPS://EXAMPLE.COM/A -> HTTPS://EXAMPLE.COM/A)"},
      {"WWW.Shop.de", "Link(WWW.Shop.de -> https://WWW.Shop.de)"},
      {"<https://a.b/c>", "Text(<)Link(https://a.b/c -> https://a.b/c)Text(>)"},
      {"mail me@x.de or ftp://files.x.de", "Text(mail me@x.de or ftp://files.x.de)"},
      {"fooswww.x.de", "Text(foos)Link(www.x.de -> https://www.x.de)"},
      {"www. alone", "Text(www. alone)"},
      {"\"https://a.b/?q=1\u00BB!\"", "Text(\")Link(https://a.b/?q=1 -> https://a.b/?q=1)Text(\u00BB!\")"},
      {"(x http://a.b/x).", "Text((x )Link(http://a.b/x -> http://a.b/x)Text().)"},
      {"a\u00A0www.x.de\u2003b", "Text(a\u00A0)Link(www.x.de -> https://www.x.de)Text(\u2003b)"},
      {"www.a.de, www.b.de", "Link(www.a.de -> https://www.a.de)Text(, )Link(www.b.de -> https://www.b.de)"},
  };
  for (const auto& [label, expected] : rows) EXPECT_EQ(shown(splitLinks(label)), expected) << label;
}

TEST(LinkSegmentsTest, OnlyWebAddressesCountAsLinksToOpen) {
  const std::pair<std::string, bool> rows[] = {
      {"https://a.de/x", true}, {"HTTP://A.DE", true},      {"www.a.de", false},
      {"ftp://a.de", false},     {"javascript:alert(1)", false}, {"http://a b.de", false},
      {"", false},
  };
  // The whole text has to be an address, so a blank inside the host is enough to refuse it.
  for (const auto& [text, web] : rows) EXPECT_EQ(isWebLink(text), web) << text;
}

}  // namespace
}  // namespace velmora

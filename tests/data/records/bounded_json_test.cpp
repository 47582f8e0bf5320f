// The one reader of outside JSON: what it refuses, what it cuts, and that what it builds is the
// standard reader's value.
#include "app/data/records/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// Wraps inner in the given number of objects: nested(2) gives {"a":{"a":1}}. A loop builds the
// text, so 100,000 levels need no recursion here.
std::string nested(int levels, const std::string& inner = "1") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"a\":";
  text += inner;
  text += std::string(static_cast<std::size_t>(levels), '}');
  return text;
}

TEST(BoundedJsonTest, ADeepPartIsCutWhereItPassesTheDepthAndTheRestIsBuilt) {
  // 100,000 levels: the standard reader builds it, and its copy or dump then overflows the stack.
  const std::string text = R"({"records":[{"id":"deep","name":)" + nested(100'000) + R"(},{"id":"good"}]})";
  const BoundedJson parsed = parseBoundedJson(text, JsonLimits{});
  ASSERT_TRUE(parsed.ok());
  // Everything below the limit is dropped as one value, so the count is 1 and not the number of
  // levels lost. Reading then goes on with the next record.
  EXPECT_EQ(parsed.cutValues, 1);
  EXPECT_EQ(parsed.cutReason, "is nested more than 64 levels deep");
  const Json& records = parsed.value["records"];
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(holdsCutValue(records[0]));
  EXPECT_FALSE(holdsCutValue(records[1]));
  EXPECT_EQ(records[1], Json({{"id", "good"}}));
  const Json copy = parsed.value;  // bounded depth: copies and compares stay shallow
  EXPECT_EQ(copy.dump(), parsed.value.dump());

  // Exactly at the depth nothing is cut.
  JsonLimits three;
  // nested(3) puts three objects around a number and sits exactly on the limit, so the number
  // itself does not count as a level.
  three.maxDepth = 3;
  EXPECT_EQ(parseBoundedJson(nested(3), three).cutValues, 0);
  EXPECT_EQ(parseBoundedJson(nested(4), three).cutValues, 1);
  // The list [1] would be the fourth level and is discarded at [0][0][0]; its neighbour [[2]] ends
  // at the third level and is built whole.
  const BoundedJson sides = parseBoundedJson("[[[[1]]],[[2]]]", three);
  EXPECT_TRUE(sides.value[0][0][0].is_discarded());
  EXPECT_EQ(sides.value[1], Json::parse("[[2]]"));
}

TEST(BoundedJsonTest, RefusesBeforeBuildingWhatPassesALimit) {
  JsonLimits small;
  small.maxBytes = 100;
  small.maxValues = 5;
  small.maxStringBytes = 5;
  small.countedListKey = "nodes";
  small.maxListElements = 2;
  small.listElementsName = "nodes";
  struct Case {
    std::string text;
    std::string refusal;
  };
  // The enclosing list counts as a value too, so five numbers make six values. Keys fall under the
  // text limit just as values do.
  const Case cases[] = {
      {std::string(101, ' '), "is larger than 100 bytes"},
      {"[1,2,3,4,5]", "holds more than 5 values"},
      {R"(["123456"])", "holds a text longer than 5 bytes"},
      {R"({"123456":1})", "holds a text longer than 5 bytes"},
      {R"({"nodes":[1,2,3]})", "holds more than 2 nodes"},
  };
  for (const Case& c : cases) {
    const BoundedJson parsed = parseBoundedJson(c.text, small);
    EXPECT_EQ(parsed.refusal, c.refusal) << c.text;
    // A refusal leaves no half-built value behind.
    EXPECT_TRUE(parsed.value.is_null()) << c.text;
  }
  // Exactly on three limits: the object, the list and three numbers make five values, nodes has
  // two elements, and its key is five bytes long.
  EXPECT_TRUE(parseBoundedJson(R"({"nodes":[1,2],"x":3})", small).ok());
}

TEST(BoundedJsonTest, BuildsWhatTheStandardReaderBuilds) {
  std::string many = "{";
  // Keys repeat: k0 receives 0, 40 and 80. Repeated keys must end up with the same value and
  // position as in the standard reader.
  for (int i = 0; i < 100; ++i) many += "\"k" + std::to_string(i % 40) + "\":" + std::to_string(i) + ",";
  many += R"("last":[true,null,-1,2.5,18446744073709551615,"t\u00fc"]})";
  for (const std::string& text : {many, std::string(R"({"b":1,"a":{"b":2,"a":[]},"b":3})"), std::string("[]")}) {
    const BoundedJson parsed = parseBoundedJson(text);
    ASSERT_TRUE(parsed.ok()) << text;
    EXPECT_EQ(parsed.value, Json::parse(text)) << text;
    EXPECT_EQ(parsed.value.dump(), Json::parse(text).dump()) << text;  // key order too
  }
  const BoundedJson broken = parseBoundedJson(R"({"a":)");
  EXPECT_TRUE(broken.syntaxError);
  ASSERT_TRUE(broken.syntax.has_value());
  EXPECT_THROW(parseBoundedJsonOrThrow(R"({"a":)", "the answer"), Json::parse_error);
  try {
    JsonLimits tiny;
    tiny.maxValues = 1;
    // "[1]" holds two values, the list and the number. A passed limit is thrown as the same
    // exception type as broken syntax, with the given name in its message.
    parseBoundedJsonOrThrow("[1]", "the answer", tiny);
    FAIL();
  } catch (const Json::parse_error& error) {
    EXPECT_NE(std::string(error.what()).find("the answer holds more than 1 values"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora

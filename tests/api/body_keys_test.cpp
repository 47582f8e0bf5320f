// Reading request bodies and their typed keys.
#include "app/api/body_keys.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using nlohmann::ordered_json;

// Pins down how request text becomes a JSON object and how its keys are read by type.
// parseJsonBody makes the object, and each key reader then gives a typed value or throws
// ApiHandlerError on a wrong type.
TEST(BodyKeysTest, OnlyAnEmptyTextOrAJsonObjectIsABody) {
  EXPECT_EQ(parseJsonBody(""), ordered_json::object());
  EXPECT_EQ(parseJsonBody(R"( {"a":1} )")["a"], 1);
  // Arrays, scalars and null are valid JSON but no objects; the last two entries are not valid
  // UTF-8.
  for (const char* bad : {"[]", "[1,2]", "\"text\"", "3", "null", "{", "{\"a\":}", "{'a':1}", "\xff\xfe", "{\"a\":\"\xc3\x28\"}"}) {
    EXPECT_THROW(parseJsonBody(bad), ApiHandlerError) << bad;
  }
}

TEST(BodyKeysTest, KeysAreReadWithTheirTypeAndAbsentOrNullIsNone) {
  const ordered_json body = parseJsonBody(
      R"({"text":"  a ","int":-2.9,"big":1e300,"huge":18446744073709551615,"max":9223372036854775807,)"
      R"("real":3,"flag":false,"null":null,"names":["a","b"],"mixed":["a",1]})");
  EXPECT_EQ(textKey(body, "text"), "  a ");
  EXPECT_EQ(textKey(body, "absent"), std::nullopt);
  EXPECT_EQ(textKey(body, "null"), std::nullopt);
  // The fraction is cut toward zero, so -2.9 gives -2 and not -3.
  EXPECT_EQ(wholeNumberKey(body, "int"), -2);
  // A detour through double would round this to 2^63, which no longer fits.
  EXPECT_EQ(wholeNumberKey(body, "max"), 9223372036854775807);
  EXPECT_EQ(realKey(body, "real"), 3.0);
  EXPECT_EQ(flagKey(body, "flag"), false);
  EXPECT_EQ(nameListKey(body, "names"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(listKey(body, "null").empty());

  EXPECT_THROW(textKey(body, "int"), ApiHandlerError);
  EXPECT_THROW(wholeNumberKey(body, "text"), ApiHandlerError);
  EXPECT_THROW(wholeNumberKey(body, "big"), ApiHandlerError);   // no 64-bit integer holds it
  // This is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one.
  EXPECT_THROW(wholeNumberKey(body, "huge"), ApiHandlerError);
  EXPECT_THROW(realKey(body, "flag"), ApiHandlerError);
  EXPECT_THROW(flagKey(body, "int"), ApiHandlerError);
  EXPECT_THROW(listKey(body, "text"), ApiHandlerError);
  EXPECT_THROW(nameListKey(body, "mixed"), ApiHandlerError);
}

}  // namespace
}  // namespace velmora

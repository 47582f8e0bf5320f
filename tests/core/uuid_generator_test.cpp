/*
 * Checks the generated ids for form and distinctness, then feeds fixed bytes to the formatter to
 * pin the exact text.
 */
#include "app/core/uuid_generator.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace velmora {
namespace {

TEST(UuidGenerator, GivesDistinctLowerCaseVersion4Texts) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    const std::string id = sharedUuidGenerator().newUuidV4();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 500u);
}

TEST(UuidGenerator, SetsVersionAndVariantBitsAndKeepsTheOthers) {
  struct Case {
    std::array<std::uint8_t, 16> bytes;
    const char* text;
  };
  // Byte 6 keeps its low four bits under a 4, and byte 8 its low six bits under binary 10. In the
  // last case 0x1e becomes 4e and 0x4d becomes 8d; 0xff in byte 8 becomes bf.
  const Case cases[] = {
      {{}, "00000000-0000-4000-8000-000000000000"},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
        0xff},
       "ffffffff-ffff-4fff-bfff-ffffffffffff"},
      {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee,
        0xf0},
       "00112233-4455-4677-8899-aabbccddeef0"},
      {{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0x1e, 0xf0, 0x4d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01},
       "12345678-9abc-4ef0-8d00-000000000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(uuidV4FromBytes(c.bytes), c.text);
}

}  // namespace
}  // namespace velmora

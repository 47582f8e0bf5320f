/*
 * Checks Base64 in both directions, and that the decoder accepts nothing but the padded standard
 * form.
 */
#include "app/data/password/base64.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

std::vector<std::uint8_t> base64InputBytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardForm) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string_view text;
  };
  // The lengths 0 to 6 pass through each padding: one byte left over gives "==", two give "=",
  // none gives no padding.
  const Case cases[] = {
      {base64InputBytes(""), ""},
      {base64InputBytes("f"), "Zg=="},
      {base64InputBytes("fo"), "Zm8="},
      {base64InputBytes("foo"), "Zm9v"},
      {base64InputBytes("foob"), "Zm9vYg=="},
      {base64InputBytes("fooba"), "Zm9vYmE="},
      {base64InputBytes("foobar"), "Zm9vYmFy"},
      {{0xFB, 0xFF, 0xBF}, "+/+/"},
      {{0x00, 0x10, 0x83, 0x10, 0x51, 0x87}, "ABCDEFGH"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeBase64(c.bytes), c.text);
    EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;
  }
}

TEST(Base64, RefusesEverythingElse) {
  // "Zg" lacks its padding, "Zg=a" has data behind it, "-_8=" uses the URL alphabet, and even a
  // trailing newline is refused.
  for (const std::string_view text : {"Zg", "Zg=", "Zm9vY", "Z===", "====", "Zg=a", "=Zg=", "Zm9v!A==",
                                      "Zm9v YmFy", "-_8=", "Zm9vYmFy\n"}) {
    EXPECT_THROW(decodeBase64(text), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace velmora

#include "app/data/password/password_hash.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/data/password/base64.h"

namespace velmora {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

// The PBKDF2-HMAC-SHA256 vectors published with the scrypt definition (RFC 7914, section 11).
// 64 bytes are two blocks, so the block index behind the salt is checked too.
TEST(Pbkdf2HmacSha256, MatchesThePublishedVectors) {
  struct Case {
    std::string_view password;
    std::string_view salt;
    std::uint32_t iterations;
    std::string_view expected;
  };
  const Case cases[] = {
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(pbkdf2HmacSha256(c.password, bytesOf(c.salt), c.iterations, 64)), c.expected)
        << c.password << " / " << c.salt;
  }
}

// Inputs the vectors leave out, checked against libcrypto's own PBKDF2: an empty password, keys
// at and beyond the 64-byte HMAC block (the longer one is hashed first), an empty salt, lengths
// that cut a block, and a few rounds so the XOR of U1..Uc is exercised.
TEST(Pbkdf2HmacSha256, AgreesWithLibcryptoOnEdgeInputs) {
  struct Case {
    std::string password;
    std::string salt;
    std::uint32_t iterations;
    std::size_t length;
  };
  const Case cases[] = {
      {"", "salt", 2, 32},
      {std::string(64, 'k'), "salt", 3, 32},
      {std::string(65, 'k'), "salt", 3, 32},
      {"p\xC3\xA4sswort \xE2\x9C\x93", "", 4, 33},
      {"password", std::string(16, '\xFF'), 5, 1},
      {"password", "salt", 2, 97},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> expected(c.length);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(c.password.data(), static_cast<int>(c.password.size()),
                                reinterpret_cast<const unsigned char*>(c.salt.data()),
                                static_cast<int>(c.salt.size()), static_cast<int>(c.iterations),
                                EVP_sha256(), static_cast<int>(c.length), expected.data()),
              1);
    EXPECT_EQ(hex(pbkdf2HmacSha256(c.password, bytesOf(c.salt), c.iterations, c.length)),
              hex(expected))
        << "password of " << c.password.size() << " bytes, " << c.iterations << " rounds, "
        << c.length << " bytes";
  }
  EXPECT_THROW(pbkdf2HmacSha256("password", bytesOf("salt"), 0, 32), std::invalid_argument);
}

// The only full-strength hash of the suite: 150000 rounds over the UTF-8 bytes of a password
// with a non-ASCII letter, answer computed independently.
TEST(HashPassword, GivesTheBase64OfThe32DerivedBytes) {
  const std::string salt = "AAECAwQFBgcICQoLDA0ODw==";  // the bytes 0 to 15
  EXPECT_EQ(hashPassword("correct horse battery staple \xC3\xBC", salt),
            "wMyyQ2XTAi4/IeVKtsYYtQWj5C1/UQRleP7wVscIQo0=");
}

TEST(HashPassword, RefusesASaltThatIsNotBase64) {
  EXPECT_THROW(hashPassword("password", "not base64!"), std::invalid_argument);
}

TEST(NewPasswordSalt, GivesFresh24CharacterTextsOf16Bytes) {
  const std::string first = newPasswordSalt();
  const std::string second = newPasswordSalt();
  EXPECT_EQ(first.size(), 24u);
  EXPECT_EQ(decodeBase64(first).size(), 16u);
  EXPECT_EQ(decodeBase64(second).size(), 16u);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace velmora

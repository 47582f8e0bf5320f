/*
 * Runs one table of packages, signatures and keys through verifyUpdateSignature and compares each
 * verdict with the expected one. Of two fresh signers, one signs the package and the other lends
 * only its public key. Each row departs from the signed set in one argument at most, so a wrong
 * verdict points at that argument.
 */
#include "app/update/download/verify_update_signature.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include "tests/fakes/test_keys.h"

namespace velmora {
namespace {

TEST(VerifyUpdateSignatureTest, OnlyTheSignatureOfTheWholePackageUnderTheKeyVerifies) {
  const testing::TestSigningKey signer;
  const testing::TestSigningKey stranger;
  const std::string package = "MZ\x90 installer bytes";
  const std::string signature = signer.signBase64(package);
  const std::string key = signer.publicKeyBase64();
  // 32 key bytes make 11 started groups of 3, so 44 Base64 characters with padding.
  ASSERT_EQ(key.size(), 44u);

  std::string changed = package;
  // Index 3 is the blank after \x90: 0x20 becomes 0x21 and the length stays.
  changed[3] ^= 0x01;
  // Decoded so that the rows of 63 and 65 bytes can be encoded again as well-formed Base64.
  const std::string raw = QByteArray::fromBase64(QByteArray::fromStdString(signature)).toStdString();
  struct Case {
    const char* what;
    std::string bytes;
    std::string signature;
    std::string key;
    bool verifies;
  };
  const Case cases[] = {
      {"as signed", package, signature, key, true},
      {"with a trailing line break", package, signature + "\n", key, true},
      {"with blanks around it", package, "  " + signature + " \r\n", key, true},
      {"one changed byte of the package", changed, signature, key, false},
      {"one byte more", package + "x", signature, key, false},
      {"another key", package, signature, stranger.publicKeyBase64(), false},
      {"a signature of 63 bytes", package, QByteArray::fromStdString(raw.substr(0, 63)).toBase64().toStdString(), key,
       false},
      {"a signature of 65 bytes", package, QByteArray::fromStdString(raw + "x").toBase64().toStdString(), key, false},
      {"no Base64", package, "not*base64", key, false},
      {"an empty signature", package, "", key, false},
      {"a key of 31 bytes", package, signature, QByteArray(31, 'k').toBase64().toStdString(), false},
      {"no key", package, signature, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(verifyUpdateSignature(c.bytes, c.signature, c.key), c.verifies) << c.what;
  }
}

}  // namespace
}  // namespace velmora

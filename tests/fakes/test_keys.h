#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <string>
#include <string_view>

namespace velmora::testing {

// An Ed25519 key pair made afresh for a test, to sign packages the way the service does.
class TestSigningKey {
 public:
  TestSigningKey();
  ~TestSigningKey();
  TestSigningKey(const TestSigningKey&) = delete;
  TestSigningKey& operator=(const TestSigningKey&) = delete;

  // Standard Base64 of the 32-byte public key: what the program is built with.
  std::string publicKeyBase64() const;
  // Standard Base64 of the 64-byte signature of bytes.
  std::string signBase64(std::string_view bytes) const;

 private:
  void* key_;  // EVP_PKEY
};

// A self-signed certificate for 127.0.0.1 with its private key, made afresh for a test, so that a
// local service can speak HTTPS that a client trusts only when told to.
struct TestCertificate {
  QSslCertificate certificate;
  QSslKey privateKey;
};
TestCertificate makeLocalCertificate();

}  // namespace velmora::testing

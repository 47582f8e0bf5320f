/*
 * Makes throwaway keys with OpenSSL and hands them out in the forms tests use: Base64 text for
 * Ed25519 signing, Qt objects for a local HTTPS certificate. Both kinds of key come from one
 * generator, and failures it checks for become exceptions. The signing key lives as long as its
 * object, while the certificate's OpenSSL objects end with the call that builds them, leaving Qt
 * to read them back from PEM.
 */
#include "tests/fakes/test_keys.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QByteArray>
#include <functional>
#include <memory>
#include <stdexcept>

namespace velmora::testing {

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("OpenSSL: ") + what);
}

// The caller owns the returned key and must free it with EVP_PKEY_free.
EVP_PKEY* newKey(int type) {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(type, nullptr);
  EVP_PKEY* key = nullptr;
  // The order matters: the curve can be set only after the init and before the generation. Ed25519
  // has no curve to choose, so that step is skipped for it.
  const bool ok = context != nullptr && EVP_PKEY_keygen_init(context) == 1 &&
                  (type != EVP_PKEY_EC || EVP_PKEY_CTX_set_ec_paramgen_curve_nid(context, NID_X9_62_prime256v1) == 1) &&
                  EVP_PKEY_keygen(context, &key) == 1;
  // Freed before the check, which may throw; null is accepted.
  EVP_PKEY_CTX_free(context);
  check(ok, "key generation");
  return key;
}

QByteArray pemOf(const std::function<int(BIO*)>& write) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  check(bio && write(bio.get()) == 1, "PEM");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  // The data still belongs to the BIO, so it is copied before the BIO is freed on return.
  return QByteArray(data, static_cast<qsizetype>(size));
}

void addExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Issuer and subject are the same certificate, as it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "extension");
  // X509_add_ext stored a copy, so this one is still ours to free.
  X509_EXTENSION_free(extension);
}

}  // namespace

TestSigningKey::TestSigningKey() : key_(newKey(EVP_PKEY_ED25519)) {}

TestSigningKey::~TestSigningKey() { EVP_PKEY_free(static_cast<EVP_PKEY*>(key_)); }

std::string TestSigningKey::publicKeyBase64() const {
  unsigned char raw[32];
  size_t size = sizeof raw;
  check(EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY*>(key_), raw, &size) == 1 && size == 32, "public key");
  return QByteArray(reinterpret_cast<const char*>(raw), 32).toBase64().toStdString();
}

std::string TestSigningKey::signBase64(std::string_view bytes) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char signature[64];
  size_t size = sizeof signature;
  // No digest is named: Ed25519 does its own hashing and takes the whole message in one call.
  check(context && EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) == 1 &&
            EVP_DigestSign(context.get(), signature, &size, reinterpret_cast<const unsigned char*>(bytes.data()),
                           bytes.size()) == 1,
        "signing");
  return QByteArray(reinterpret_cast<const char*>(signature), static_cast<qsizetype>(size)).toBase64().toStdString();
}

TestCertificate makeLocalCertificate() {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(newKey(EVP_PKEY_EC), &EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
  check(certificate != nullptr, "certificate");
  X509* cert = certificate.get();
  // The field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509_set_pubkey(cert, key.get());
  addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
  // Signed last, since the signature covers every field set above. Success returns the signature's
  // length, not 1.
  check(X509_sign(cert, key.get(), EVP_sha256()) > 0, "self-signing");

  const QByteArray certificatePem = pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
  const QByteArray keyPem = pemOf([&](BIO* bio) {
    return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return {QSslCertificate(certificatePem, QSsl::Pem), QSslKey(keyPem, QSsl::Ec, QSsl::Pem)};
}

}  // namespace velmora::testing

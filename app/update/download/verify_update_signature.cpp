/*
 * Decides whether an Ed25519 signature fits a block of bytes, using OpenSSL. Signature and key
 * both pass through strictBase64, which fixes their decoded lengths before any pointer goes to
 * OpenSSL; the rest is a key, a context and one verify call, and a step that fails gives false.
 */
#include "app/update/download/verify_update_signature.h"

#include <openssl/evp.h>

#include <QByteArray>
#include <memory>
#include <optional>

namespace velmora {

namespace {

constexpr qsizetype kSignatureBytes = 64;
constexpr qsizetype kPublicKeyBytes = 32;

std::optional<QByteArray> strictBase64(std::string_view text, qsizetype expectedBytes) {
  const QByteArray trimmed = QByteArray(text.data(), static_cast<qsizetype>(text.size())).trimmed();
  // Without the abort option Qt skips characters outside the alphabet, and a damaged text could
  // still decode.
  const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
  // 64 bytes are 88 Base64 characters with padding, 32 bytes are 44; a text that decodes to any
  // other length is refused.
  if (!decoded || decoded.decoded.size() != expectedBytes) return std::nullopt;
  return decoded.decoded;
}

}  // namespace

bool verifyUpdateSignature(std::string_view bytes, std::string_view signatureText, std::string_view publicKeyBase64) {
  try {
    const std::optional<QByteArray> signature = strictBase64(signatureText, kSignatureBytes);
    const std::optional<QByteArray> key = strictBase64(publicKeyBase64, kPublicKeyBytes);
    if (!signature || !key) return false;

    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                                    static_cast<size_t>(key->size())),
        &EVP_PKEY_free);
    if (!publicKey) return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument is null because Ed25519 hashes inside the algorithm and takes no
    // separate digest.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1) return false;
    // Ed25519 signs the whole message at once: the one-shot call, never the streaming update.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->constData()),
                            static_cast<size_t>(signature->size()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
  } catch (...) {
    return false;
  }
}

}  // namespace velmora

#include "app/data/password/password_hash.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "app/data/password/base64.h"

namespace velmora {
namespace {

constexpr std::size_t kSha256Bytes = 32;
using Sha256Block = std::array<std::uint8_t, kSha256Bytes>;

[[noreturn]] void hmacFailed() { throw std::runtime_error("HMAC-SHA-256 failed in libcrypto."); }

// One HMAC-SHA-256 key set up once and restarted for every message of the PBKDF2 loop, which
// spares the key setup in each of the many rounds. libcrypto itself replaces a key longer than
// the 64-byte SHA-256 block by its digest.
class HmacSha256 {
 public:
  explicit HmacSha256(std::string_view key) {
    mac_ = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    context_ = mac_ != nullptr ? EVP_MAC_CTX_new(mac_) : nullptr;
    if (context_ == nullptr) {
      EVP_MAC_free(mac_);
      hmacFailed();
    }
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    // A null key would mean "keep the previous key", so an empty password needs a real pointer.
    static const unsigned char kEmptyKey = 0;
    const auto* keyBytes = key.empty() ? &kEmptyKey : reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_MAC_init(context_, keyBytes, key.size(), params) != 1) {
      release();
      hmacFailed();
    }
  }
  ~HmacSha256() { release(); }
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;

  Sha256Block sign(std::span<const std::uint8_t> message) {
    Sha256Block out{};
    std::size_t written = 0;
    if (EVP_MAC_init(context_, nullptr, 0, nullptr) != 1 ||
        (!message.empty() && EVP_MAC_update(context_, message.data(), message.size()) != 1) ||
        EVP_MAC_final(context_, out.data(), &written, out.size()) != 1 || written != out.size()) {
      hmacFailed();
    }
    return out;
  }

 private:
  void release() {
    EVP_MAC_CTX_free(context_);
    EVP_MAC_free(mac_);
    context_ = nullptr;
    mac_ = nullptr;
  }

  EVP_MAC* mac_ = nullptr;
  EVP_MAC_CTX* context_ = nullptr;
};

}  // namespace

std::vector<std::uint8_t> pbkdf2HmacSha256(std::string_view key, std::span<const std::uint8_t> salt,
                                           std::uint32_t iterations, std::size_t length) {
  if (iterations == 0) throw std::invalid_argument("PBKDF2 needs at least one iteration.");
  HmacSha256 hmac(key);
  std::vector<std::uint8_t> derived;
  derived.reserve(length);
  std::vector<std::uint8_t> saltAndIndex(salt.begin(), salt.end());
  saltAndIndex.resize(salt.size() + 4);
  for (std::uint32_t index = 1; derived.size() < length; ++index) {
    // Block i starts from the salt followed by i as four big-endian bytes.
    for (std::size_t byte = 0; byte < 4; ++byte) {
      saltAndIndex[salt.size() + byte] = static_cast<std::uint8_t>(index >> (24 - 8 * byte));
    }
    Sha256Block u = hmac.sign(saltAndIndex);
    Sha256Block block = u;
    // Invariant: block is the XOR of U1 .. U(round).
    for (std::uint32_t round = 1; round < iterations; ++round) {
      u = hmac.sign(u);
      for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= u[i];
    }
    const std::size_t take = std::min(block.size(), length - derived.size());
    derived.insert(derived.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(take));
  }
  return derived;
}

std::string hashPassword(std::string_view password, std::string_view salt) {
  const std::vector<std::uint8_t> saltBytes = decodeBase64(salt);
  return encodeBase64(pbkdf2HmacSha256(password, saltBytes, kPasswordHashIterations, kPasswordHashBytes));
}

std::string newPasswordSalt() {
  std::array<std::uint8_t, kPasswordSaltBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("The secure random source gave no bytes.");
  }
  return encodeBase64(bytes);
}

}  // namespace velmora

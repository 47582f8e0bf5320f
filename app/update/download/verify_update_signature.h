#pragma once

#include <string_view>

namespace velmora {

// Whether signatureText (standard Base64 of 64 bytes; white space around it is ignored) is the
// Ed25519 signature of all of bytes under the public key (standard Base64 of 32 bytes). Anything
// that does not decode, or a verifier error, is false. Never throws.
bool verifyUpdateSignature(std::string_view bytes, std::string_view signatureText, std::string_view publicKeyBase64);

}  // namespace velmora

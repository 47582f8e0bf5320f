/*
 * Reads image references at two levels: strictly for a file name, loosely for an id.
 */
#include "app/model/canvas/image_reference.h"

#include <algorithm>

namespace velmora {

namespace {
constexpr std::size_t kHashLength = 64;

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool isAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

std::optional<std::string> imageReferenceFileName(std::string_view path) {
  if (!path.starts_with(kImageReferencePrefix)) return std::nullopt;
  const std::string_view name = path.substr(kImageReferencePrefix.size());
  // At least 66 characters: 64 of hash, the dot and one of extension. The size test comes first so
  // that name[64] exists.
  if (name.size() < kHashLength + 2 || name[kHashLength] != '.') return std::nullopt;
  const std::string_view hash = name.substr(0, kHashLength);
  const std::string_view extension = name.substr(kHashLength + 1);
  if (!std::all_of(hash.begin(), hash.end(), isLowerHex)) return std::nullopt;
  // Letters and digits only: a slash or a second dot would let the name point elsewhere.
  if (extension.size() > kMaxImageExtensionLength ||
      !std::all_of(extension.begin(), extension.end(), isAsciiAlphanumeric)) {
    return std::nullopt;
  }
  return std::string(name);
}

// Checks only the prefix: "bild:abc.png" gives "abc", and "bild:" alone gives an empty id, not
// none.
std::optional<std::string> imageIdFromReference(std::string_view path) {
  if (!isImageReference(path)) return std::nullopt;
  const std::string_view rest = path.substr(kImageReferencePrefix.size());
  return std::string(rest.substr(0, rest.find('.')));
}

}  // namespace velmora

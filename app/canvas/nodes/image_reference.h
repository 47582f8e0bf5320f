#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A node's imagePath names a stored image as "bild:" + the SHA-256 of its bytes in 64
// lower-case hex digits + "." + its extension. Other members and imported files supply these
// texts, so nothing but that exact form counts: any other text after "bild:" names no image,
// and no reference can reach outside the image folder.
inline constexpr std::string_view kImageReferencePrefix = "bild:";
inline constexpr std::size_t kMaxImageExtensionLength = 8;

// The file name "<hash>.<extension>" inside the image folder, or none when the path is not a
// well-formed image reference.
std::optional<std::string> imageReferenceFileName(std::string_view path);

inline bool isImageReference(std::string_view path) { return imageReferenceFileName(path).has_value(); }

}  // namespace velmora

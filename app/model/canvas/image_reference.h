#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A node's imagePath names a stored image as "bild:" + the SHA-256 of its bytes in 64
// lower-case hex digits + "." + its extension. Every imagePath that starts with "bild:" is a
// reference (it shows as an image that is not here yet rather than as a local path), but other
// members and imported files supply these texts, so only that exact form names a cache file or
// a download: no reference can reach outside the image folder.
inline constexpr std::string_view kImageReferencePrefix = "bild:";
inline constexpr std::size_t kMaxImageExtensionLength = 8;

// The file name "<hash>.<extension>" inside the image folder, or none when the path is not a
// well-formed image reference.
std::optional<std::string> imageReferenceFileName(std::string_view path);

// Whether the path is a reference at all: it starts with "bild:" (case-sensitive).
inline bool isImageReference(std::string_view path) { return path.starts_with(kImageReferencePrefix); }

// The image id: the text after "bild:" up to its first "." (the whole rest without one); none
// for a path that is not a reference.
std::optional<std::string> imageIdFromReference(std::string_view path);

}  // namespace velmora

#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The MIME type of an image from the extension of its file name (or image reference), in any
// letter case; anything unknown, and no extension, is PNG.
std::string imageContentType(std::string_view path);

}  // namespace velmora

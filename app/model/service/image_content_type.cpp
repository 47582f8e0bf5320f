/*
 * Derives an image's MIME type from its name alone, without looking at the image data, through a
 * small extension table with a fallback.
 */
#include "app/model/service/image_content_type.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace velmora {

std::string imageContentType(std::string_view path) {
  // Cutting to the name first keeps a folder's dot from counting: "a.gif/photo" has no extension
  // and gives PNG.
  const std::size_t nameStart = path.find_last_of("/\\");
  const std::string_view name = nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
  const std::size_t dot = name.find_last_of('.');
  std::string extension = dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
  // The unsigned char matters: std::tolower is undefined for negative char values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::map<std::string, std::string> kImageTypesByExtension{
      {"jpg", "image/jpeg"},  {"jpeg", "image/jpeg"}, {"gif", "image/gif"},  {"webp", "image/webp"},
      {"bmp", "image/bmp"},   {"heic", "image/heic"}, {"heif", "image/heic"}};
  const auto found = kImageTypesByExtension.find(extension);
  return found == kImageTypesByExtension.end() ? "image/png" : found->second;
}

}  // namespace velmora

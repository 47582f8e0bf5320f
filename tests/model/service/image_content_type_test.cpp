// The MIME type an image travels under, from its file name.
#include "app/model/service/image_content_type.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ImageContentTypeTest, TheExtensionDecidesInAnyCaseAndEverythingElseIsPng) {
  // Only the end of the file name counts: in "/photos.jpg/me" the dot belongs to a folder, so the
  // answer is the PNG default. HEIF and HEIC share one type, and an unlisted extension such as
  // TIFF falls back to PNG as well.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Pictures\\ME.JPEG", "image/jpeg"}, {"me.jpg", "image/jpeg"},     {"/x/y.Gif", "image/gif"},
      {"a.webp", "image/webp"},                {"a.bmp", "image/bmp"},        {"a.HEIF", "image/heic"},
      {"a.heic", "image/heic"},                {"scan.tiff", "image/png"},    {"/photos.jpg/me", "image/png"},
      {"bild:abc.jpg", "image/jpeg"},          {"no-extension", "image/png"}, {"", "image/png"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(imageContentType(path), type) << path;
}

}  // namespace
}  // namespace velmora

/*
 * Checks how references of the form bild:hash.extension are read. One table feeds each path both
 * to the strict file name parser and to the looser prefix test, while a second table shows that
 * reading the id applies neither the hash rule nor the extension rule.
 */
#include "app/model/canvas/image_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>

namespace velmora {
namespace {

TEST(ImageReferenceTest, OnlyTheHashAndAShortExtensionNameAnImage) {
  // The length is exact: the rows built from this pass with 64 characters and fail with 63 or 65.
  const std::string hash(64, 'a');
  const std::string mixed = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  struct Row {
    std::string path;
    std::optional<std::string> fileName;
  };
  const Row rows[] = {
      {"bild:" + mixed + ".png", mixed + ".png"},
      {"bild:" + hash + ".JPEG", hash + ".JPEG"},
      {"bild:" + hash + ".webp1234", hash + ".webp1234"},
      {"bild:" + std::string(64, 'A') + ".png", std::nullopt},  // upper-case hex
      {"bild:" + hash.substr(1) + ".png", std::nullopt},        // short hash
      {"bild:" + hash + "0.png", std::nullopt},                 // long hash
      {"bild:../x", std::nullopt},
      {"bild:" + hash + "./../x", std::nullopt},
      {"bild:" + hash + ".png/../../x", std::nullopt},
      {"bild:" + hash + ".", std::nullopt},
      {"bild:" + hash, std::nullopt},
      {"bild:" + hash + ".webp12345", std::nullopt},  // extension too long
      {"bild:" + hash + ".p g", std::nullopt},
      {"bild:" + hash + ".png\n", std::nullopt},
      {"bild:", std::nullopt},
      {"Bild:" + hash + ".png", std::nullopt},
      {" bild:" + hash + ".png", std::nullopt},
      {"/home/me/" + hash + ".png", std::nullopt},
      {"file:" + hash + ".png", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(imageReferenceFileName(row.path), row.fileName) << row.path;
    // The prefix alone decides here, so bild:../x counts as a reference although it yields no file
    // name. A true result does not promise one.
    EXPECT_EQ(isImageReference(row.path), row.path.starts_with("bild:")) << row.path;
  }
}

TEST(ImageReferenceTest, TheIdIsTheTextUpToTheFirstDot) {
  const std::pair<std::string, std::optional<std::string>> rows[] = {
      {"bild:abc.png", "abc"},
      {"bild:abc", "abc"},
      {"bild:.png", ""},
      {"bild:a.b.c", "a"},
      {"Bild:abc.png", std::nullopt},
      {"C:\\pics\\a.png", std::nullopt},
  };
  // An empty id differs from no id: bild:.png gives an empty string, while a path without the
  // exact prefix gives nullopt.
  for (const auto& [path, id] : rows) EXPECT_EQ(imageIdFromReference(path), id) << path;
}

}  // namespace
}  // namespace velmora

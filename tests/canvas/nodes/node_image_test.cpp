// The picture of an image node over a real image cache in a temporary data folder, with the
// transfer replaced by a download the test answers.
#include "app/canvas/nodes/views/node_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/canvas/nodes/node_image_store.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

// Gives a solid red picture as PNG bytes in memory, so a test can hash or store it without a
// source file. The size is part of the PNG data, so pictures of different sizes have different
// hashes and land in different cache files.
QByteArray pngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class NodeImageTest : public ::testing::Test {
 protected:
  // Nothing is answered here: each request is noted and its callback parked, so a test chooses
  // when, in which order and with what a download ends. Both lists grow in the same call, so
  // `downloads[i]` and `pending[i]` belong to one request.
  NodeImage::FetchImage fetch() {
    return [this](const std::string& reference, std::function<void(std::optional<QString>)> done) {
      downloads.push_back(reference);
      pending.push_back(std::move(done));
    };
  }

  testing::TempDataFolder dataFolder;
  std::vector<std::string> downloads;
  std::vector<std::function<void(std::optional<QString>)>> pending;
  int repaints = 0;
};

TEST_F(NodeImageTest, TheStoreKeepsEachImageOnceUnderItsHash) {
  const QByteArray bytes = pngBytes(4, 2);
  const std::string first = storeImageBytes(bytes, ".PNG");
  // The reference is the prefix, the SHA-256 in hex and the extension without its dot doubled and
  // in lower case. ".PNG" and "png" therefore give the same name, and the second store leaves one
  // file.
  EXPECT_EQ(first, "bild:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString() + ".png");
  EXPECT_EQ(storeImageBytes(bytes, "png"), first);
  EXPECT_EQ(QDir(nodeImageFolder()).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(nodeImageFolder(), QDir(QString::fromStdString(dataFolder.path())).filePath("bilder"));
  EXPECT_EQ(localNodeImageFile(first), imageFileOf(first));
  EXPECT_EQ(storeImageBytes(bytes, "").substr(5 + 64), ".png") << "no extension is png";
  // The extension becomes part of a file name, so one with a path separator must be refused.
  EXPECT_THROW(storeImageBytes(bytes, "x/y"), std::runtime_error);
}

TEST_F(NodeImageTest, EachPathResolvesToTheRightPictureOrPlaceholder) {
  const std::string cached = storeImageBytes(pngBytes(8, 4), "png");
  const QString plain = QString::fromStdString(dataFolder.file("photo.png"));
  ASSERT_TRUE(QImage(3, 3, QImage::Format_RGB32).save(plain));
  const QString broken = QString::fromStdString(dataFolder.file("broken.png"));
  // Opening for writing creates an empty file, which the temporary QFile closes at once: a file
  // that exists but holds no picture.
  QFile(broken).open(QIODevice::WriteOnly);
  // Well formed, but no stored image has this hash, so the lookup gets past the cache to the
  // download.
  const std::string missingReference = "bild:" + std::string(64, 'a') + ".png";
  struct Row {
    std::string path;
    bool hasFile;
    bool decodes;
    bool fetched;
  };
  const Row rows[] = {
      {cached, true, true, false},
      {plain.toStdString(), true, true, false},
      {broken.toStdString(), true, false, false},
      {"", false, false, false},
      {dataFolder.file("gone.png"), false, false, false},
      {"bild:../photo.png", false, false, false},  // not the strict form: nothing read or fetched
      {"\\\\host\\share\\a.png", false, false, false},
      {"//host/share/a.png", false, false, false},
      {"Bild:" + std::string(64, 'a') + ".png", false, false, false},
      {missingReference, false, false, true},
  };
  for (const Row& row : rows) {
    // Cleared for each row, so that the download count below is that of this row alone.
    downloads.clear();
    pending.clear();
    NodeImage image([this] { ++repaints; }, fetch());
    image.setPath(row.path);
    EXPECT_EQ(image.state().file.has_value(), row.hasFile) << row.path;
    EXPECT_EQ(!image.picture().isNull(), row.decodes) << row.path;
    EXPECT_EQ(downloads.size(), row.fetched ? 1u : 0u) << row.path;
    EXPECT_EQ(image.state().loading, row.fetched) << row.path;
    // Missing means neither found nor on its way. The broken picture has a file, so it does not
    // count as missing although nothing decodes.
    EXPECT_EQ(image.state().missing, !row.hasFile && !row.fetched) << row.path;
  }
}

TEST_F(NodeImageTest, ADownloadTakesOnlyTheNewestLookupOfALivingView) {
  const QByteArray bytes = pngBytes(6, 6);
  // The hash is worked out without storing the bytes, so the first lookup of `first` misses the
  // cache and has to ask for a download.
  const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  const std::string first = "bild:" + hash.toStdString() + ".png";
  const std::string second = "bild:" + std::string(64, 'b') + ".png";
  {
    NodeImage image([this] { ++repaints; }, fetch());
    image.setPath(first);
    image.setPath(first);
    ASSERT_EQ(downloads.size(), 1u) << "the same path does not look again";
    image.setPath(second);
    ASSERT_EQ(pending.size(), 2u);
    // The same bytes and extension give the reference `first`, so the answer below names a real
    // cached file and is turned down only because the path has changed since.
    const std::string stored = storeImageBytes(bytes, "png");
    pending[0](imageFileOf(stored));  // the answer for the older path comes late
    EXPECT_TRUE(image.state().loading);
    EXPECT_FALSE(image.state().file);
    pending[1](std::nullopt);
    EXPECT_FALSE(image.state().loading);
    EXPECT_TRUE(image.state().missing);

    // The image is cached now: no download. An answer naming a file outside the cache is not
    // taken.
    image.setPath(first);
    EXPECT_TRUE(image.state().file);
    image.setPath(second);
    testing::writeFile(dataFolder.file("x.png"), "not the image");
    // The last request is the one for `second`: the lookup of `first` just before found its file
    // and parked no callback.
    pending.back()(QString::fromStdString(dataFolder.file("x.png")));
    EXPECT_FALSE(image.state().file);
    EXPECT_TRUE(image.state().missing);
  }
  downloads.clear();
  pending.clear();
  {
    // The inner scope destroys the image while its callback stays parked in `pending`, so the late
    // answer must notice that its view is gone and neither touch it nor ask for a repaint.
    NodeImage image([this] { ++repaints; }, fetch());
    image.setPath(second);
    ASSERT_EQ(pending.size(), 1u);
  }
  const int before = repaints;
  pending[0](QString::fromStdString(dataFolder.file("x.png")));  // the view went away meanwhile
  EXPECT_EQ(repaints, before);
}

}  // namespace
}  // namespace velmora

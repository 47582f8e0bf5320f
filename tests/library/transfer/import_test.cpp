/*
 * Checks the import of brainstorms from zip and JSON files: what comes back from an exported
 * archive, how embedded pictures are filed, and what happens to broken input. Archives are built
 * in memory, by the export functions or entry by entry, and the fixture writes them to a data
 * folder that also stands in for the home folder. Reading turns paths into a batch and a list of
 * error texts. The batch then goes into a fresh state container, or one of its brainstorms goes
 * straight to the node builder when pictures are the subject. The last two tests hand bytes to the
 * zip reader itself and need no profile.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <set>

#include "app/model/canvas/image_cache.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/transfer/export_archive.h"
#include "app/library/transfer/import_into_folder.h"
#include "app/library/transfer/import_reader.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"
#include "tests/model/library/library_test_records.h"
#include "tests/support/scoped_environment.h"

namespace velmora {
namespace {

using testing::testBrainstorm;
using testing::testFolder;
using testing::testNode;

// A fixed time for the export calls, so that the archives do not depend on when the test runs.
const DateTime kImportedFileTime = DateTime::fromMillisecondsSinceEpoch(1'760'000'000'000);

// Names go into the zip exactly as given and in the order given, which lets a test write entries
// such as "../../x/a.json".
QByteArray zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QuaZip zip(&buffer);
  zip.open(QuaZip::mdCreate);
  for (const auto& [name, content] : entries) {
    QuaZipFile file(&zip);
    file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromStdString(name)), nullptr, 0, Z_DEFLATED);
    file.write(content.data(), static_cast<qint64>(content.size()));
    // The zip takes one open entry at a time, so this one is closed before the next turn of the
    // loop.
    file.close();
  }
  // Closing writes the zip's central directory at the end of the buffer; before that, the bytes
  // are no readable archive.
  zip.close();
  return bytes;
}

// Name and images are pasted in without escaping, so both must already fit into JSON, with images
// as a whole object. The name Plan gives
// {"format":"velmora.brainstorm","brainstorm":{"name":"Plan"},"images":{}}. There is no "nodes"
// list, and the text still imports as a brainstorm.
std::string brainstormText(const std::string& name, const std::string& images = "{}") {
  return R"({"format":"velmora.brainstorm","brainstorm":{"name":")" + name + R"("},"images":)" + images + "}";
}

// Starts from the shared test node and replaces its links and picture. A connection is one string
// that begins with the id of the other node, as in "b:right:left:3".
MindMapNode nodeWith(std::string id, std::optional<std::string> parent, std::vector<std::string> connectedTo,
                     std::vector<std::string> connections, std::optional<std::string> imagePath, std::string mindmap) {
  auto fields = testNode(std::move(id), std::move(parent), std::move(mindmap)).fields();
  fields.connectedTo = std::move(connectedTo);
  fields.connections = std::move(connections);
  fields.imagePath = std::move(imagePath);
  // The import gives nodes new ids, so the label carries the old one along for the tests to
  // recognise. It is built from fields.id because the parameter id has been moved from.
  fields.label = "label of " + fields.id;
  return MindMapNode(fields);
}

// Puts the home folder inside the data folder, so that imported pictures land there and not among
// the real documents of whoever runs the tests.
class ImportTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    environment.set("HOME", dataFolder.path());
    // Qt looks for the user's folder settings under XDG_CONFIG_HOME and falls back to HOME without
    // it, so a value from the real session could lead the documents folder elsewhere.
    environment.set("XDG_CONFIG_HOME", std::nullopt);
  }

  std::string writeInput(const std::string& name, const QByteArray& bytes) {
    const auto path = dataFolder.file(name);
    testing::writeFile(path, bytes.toStdString());
    return path;
  }

  // importIntoFolder is not told this path and has to arrive at it from HOME; buildImportedNodes
  // gets it as an argument.
  std::string imagesFolder() const { return dataFolder.path() + "/Documents/brainstorm_images"; }

  testing::ScopedEnvironment environment;
};

// The records are handed to the export and not stored, so what the container holds afterwards was
// made by the import.
TEST_F(ImportTest, AFolderExportComesBackAsANewTreeWithRemappedNodesAndImages) {
  const auto photo = dataFolder.file("photo.JPG");
  testing::writeFile(photo, "JPEGBYTES");
  const std::vector<Folder> folders = {testFolder("top"), testFolder("left", "top"), testFolder("right", "top")};
  const std::vector<Brainstorm> brainstorms = {testBrainstorm("inLeft", 10, "left"),
                                               testBrainstorm("inRight", 10, "right")};
  // Nodes a and b refer to each other through the parent, through connectedTo and through the id
  // at the start of a connection. The import must swap the id in each of these places and leave
  // the tail ":right:left:3" alone.
  const std::vector<MindMapNode> nodes = {
      nodeWith("a", std::nullopt, {"b"}, {"b:right:left:3"}, photo, "inLeft"),
      nodeWith("b", "a", {"a"}, {}, "bild:remote", "inLeft"),
      nodeWith("c", std::nullopt, {}, {}, std::nullopt, "inRight")};
  const auto path = writeInput("top.velmora", folderExportZip(folders, brainstorms, folders[0], nodes, kImportedFileTime));

  std::vector<std::string> errors;
  StateContainer container;
  const auto result = importIntoFolder(container, readImportFiles({path}, &errors), std::nullopt);

  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(result.brainstormsCreated, 2);
  EXPECT_EQ(result.foldersCreated, 3);
  // Ids are new after the import, so folders are found by name. emplace would keep one of two
  // folders with equal names, so the size of 3 also shows that the names differ.
  std::map<std::string, Folder> byName;
  for (const auto& folder : container.read(foldersProvider)) byName.emplace(folder.name(), folder);
  ASSERT_EQ(byName.size(), 3u);
  EXPECT_EQ(byName.at("top").parentFolderId(), std::nullopt);
  EXPECT_EQ(byName.at("left").parentFolderId(), byName.at("top").id());
  EXPECT_EQ(byName.at("right").parentFolderId(), byName.at("top").id());

  std::map<std::string, Brainstorm> imported;
  for (const auto& brainstorm : container.read(brainstormsProvider)) imported.emplace(brainstorm.name(), brainstorm);
  ASSERT_EQ(imported.size(), 2u);
  EXPECT_EQ(imported.at("inLeft").folderId(), byName.at("left").id());
  EXPECT_EQ(result.lastBrainstormId, imported.at("inRight").id());

  // nodesProvider also holds c, which belongs to inRight, so the nodes are picked by their new
  // brainstorm id.
  std::vector<MindMapNode> left;
  for (const auto& node : container.read(nodesProvider)) {
    if (node.mindmapId() == imported.at("inLeft").id()) left.push_back(node);
  }
  ASSERT_EQ(left.size(), 2u);
  // The labels decide which node is which, so the test does not count on the order in which they
  // come back.
  const auto& a = left[0].label() == "label of a" ? left[0] : left[1];
  const auto& b = left[0].label() == "label of a" ? left[1] : left[0];
  EXPECT_NE(a.id(), "a");
  EXPECT_EQ(b.parentId(), a.id());
  EXPECT_EQ(a.connectedTo(), std::vector<std::string>{b.id()});
  EXPECT_EQ(b.connectedTo(), std::vector<std::string>{a.id()});
  EXPECT_EQ(a.connections(), std::vector<std::string>{b.id() + ":right:left:3"});
  EXPECT_EQ(b.imagePath(), std::nullopt) << "a reference without a file brings no image";
  ASSERT_TRUE(a.imagePath());
  EXPECT_TRUE(QString::fromStdString(*a.imagePath()).startsWith(QString::fromStdString(imagesFolder())));
  EXPECT_TRUE(a.imagePath()->ends_with(".jpg"));
  EXPECT_EQ(testing::readFile(*a.imagePath()), "JPEGBYTES");
}

// A pasted picture lives only in the image cache: the export carries it, and the import puts it
// back there under its reference, on a computer whose cache never saw it.
TEST_F(ImportTest, APastedPictureTravelsThroughExportAndImportInTheImageCache) {
  environment.set("VELMORA_DATA_DIR", dataFolder.path());
  const QByteArray picture("\x89PNG pasted picture");
  const std::string pasted = storeImageBytes(picture, "png");
  const QByteArray other("other bytes");
  // A file that names a known picture but brings other bytes plants nothing under that name.
  const std::string planted = storeImageBytes(QByteArray("known picture"), "png");
  const std::vector<MindMapNode> nodes = {nodeWith("a", std::nullopt, {}, {}, pasted, "b1"),
                                          nodeWith("b", std::nullopt, {}, {}, pasted, "b1")};
  const auto path = writeInput("b1.velmora", brainstormExportZip(testBrainstorm("b1", 10), nodes, kImportedFileTime));
  const auto forged = writeInput(
      "forged.velmora",
      zipOf({{"forged.json", brainstormText("Forged", R"({")" + planted + R"(":")" + other.toBase64().toStdString() +
                                                          R"("})")}}));
  // The cache is emptied after both archives are written, because the export takes the picture's
  // bytes from it. From here on, the import has to put them back.
  QDir(nodeImageFolder()).removeRecursively();

  std::vector<std::string> errors;
  const ImportBatch batch = readImportFiles({path}, &errors);
  ASSERT_EQ(batch.entries.size(), 1u);
  EXPECT_EQ(batch.entries[0].brainstorm.images.size(), 1u) << "one picture, embedded once";
  const auto imported = buildImportedNodes(batch.entries[0].brainstorm, "new", imagesFolder());
  ASSERT_EQ(imported.size(), 2u);
  // Unlike node ids, a cache reference survives the import unchanged, for both nodes that share
  // it.
  EXPECT_EQ(imported[0].imagePath(), pasted);
  EXPECT_EQ(imported[1].imagePath(), pasted);
  EXPECT_EQ(testing::readFile(imageFileOf(pasted)->toStdString()), picture.toStdString());
  EXPECT_FALSE(QDir(QString::fromStdString(imagesFolder())).exists()) << "cached pictures stay in the cache";

  // The brainstorm is copied out by value, since the batch is a temporary that ends with this
  // statement. at(0) throws if the forged file gave no entry, which fails the test.
  ImportedBrainstorm forgedFile = readImportFiles({forged}, &errors).entries.at(0).brainstorm;
  // The forged text has no nodes, so one is added by hand to use the picture.
  forgedFile.nodes.push_back(nodeWith("c", std::nullopt, {}, {}, planted, "m"));
  const auto replanted = buildImportedNodes(forgedFile, "new", imagesFolder());
  ASSERT_TRUE(replanted.at(0).imagePath());
  // Storing the same bytes again returns the same reference, so this call tells where the import
  // filed them: under a reference of their own, not the one the file claimed.
  EXPECT_EQ(replanted[0].imagePath(), storeImageBytes(other, "png"));
  EXPECT_FALSE(QFile::exists(*imageFileOf(planted)));
  EXPECT_TRUE(errors.empty());
}

// A picture's file name is made of "import_", the time, its position and its extension, and a name
// in use moves the time on by one. Positions 0 and 1 are occupied beforehand and get
// 1700000000001, while the third keeps 1700000000000: the step is not carried over to the next
// picture.
TEST_F(ImportTest, ImageNamesTakeOnlyPlainExtensionsAndNeverReplaceAFile) {
  ImportedBrainstorm imported;
  // The second key has a dot in a folder part but none in its last part, and the third has none at
  // all; both fall back to "png". The first gives "jpg" in small letters.
  imported.images = {{"photo.JPG", "AQI="}, {"C:/x.y/../../evil", "AQI="}, {"noextension", "AQI="}};
  const std::int64_t now = 1'700'000'000'000;
  QDir().mkpath(QString::fromStdString(imagesFolder()));
  const auto taken = imagesFolder() + "/import_" + std::to_string(now) + "_0.jpg";
  testing::writeFile(taken, "KEEP");
  const auto outside = dataFolder.file("outside.png");
  testing::writeFile(outside, "OUTSIDE");
  // The link occupies the second name and points out of the folder. Writing through it would
  // change outside.png, which is checked at the end.
  QFile::link(QString::fromStdString(outside),
              QString::fromStdString(imagesFolder() + "/import_" + std::to_string(now) + "_1.png"));
  for (const auto& [key, text] : imported.images) {
    imported.nodes.push_back(nodeWith(key, std::nullopt, {}, {}, key, "m"));
  }

  const auto nodes = buildImportedNodes(imported, "new", imagesFolder(), now);

  const auto folder = imagesFolder() + "/import_";
  EXPECT_EQ(nodes[0].imagePath(), folder + std::to_string(now + 1) + "_0.jpg");
  EXPECT_EQ(nodes[1].imagePath(), folder + std::to_string(now + 1) + "_1.png");
  EXPECT_EQ(nodes[2].imagePath(), folder + std::to_string(now) + "_2.png");
  EXPECT_EQ(testing::readFile(taken), "KEEP");
  EXPECT_EQ(testing::readFile(outside), "OUTSIDE");
  EXPECT_EQ(testing::readFile(*nodes[1].imagePath()), "\x01\x02");
}

// Nine files give eight errors and two brainstorms: climb.velmora counts on both sides, since one
// of its entries is too large and the other imports.
TEST_F(ImportTest, BadFilesAreNamedWithAReasonAndCreateNothingWhileGoodOnesImport) {
  const auto good = zipOf({{"manifest.json", "{}"}, {"Good/plan.json", brainstormText("Plan")}});
  // The first half lacks the central directory, which stands at the end of a zip and is needed to
  // open it.
  QByteArray truncated = good.left(good.size() / 2);
  QByteArray flipped = zipOf({{"flipped.json", brainstormText(std::string(400, 'x'))}});
  // A local header has 30 bytes before the name and "flipped.json" has 12, so byte 60 lies beyond
  // both. The archive still opens, and the damage shows in the entry's checksum.
  flipped[60] = static_cast<char>(flipped[60] ^ 0x5a);
  // Spaces after the object are valid JSON, so size is the one reason to refuse this entry.
  const std::string large = brainstormText("Large") + std::string(5000, ' ');

  // Beside the data folder lies the shared temporary folder: only what this import would add
  // there counts.
  const QString escapeTarget = QString::fromStdString(dataFolder.path() + "/../x");
  const bool escapeTargetExisted = QFile::exists(escapeTarget);
  // The order here is also the order of the errors expected below. In latin1.json the byte E4
  // would have to open a longer UTF-8 sequence, but a plain "r" follows it.
  const std::vector<std::string> paths = {
      writeInput("good.velmora", good),
      writeInput("truncated.velmora", truncated),
      writeInput("flipped.zip", flipped),
      writeInput("climb.velmora", zipOf({{"../../x/a.json", brainstormText("Climb")}, {"x/large.json", large}})),
      writeInput("foreign.json", R"({"format":"other"})"),
      writeInput("notjson.json", "{"),
      writeInput("badimage.json", QByteArray::fromStdString(brainstormText("Img", R"({"a.png":"@@not base64@@"})"))),
      writeInput("wrongtype.json", R"({"format":"velmora.brainstorm","nodes":{}})"),
      writeInput("latin1.json", "{\"format\":\"velmora.brainstorm\",\"brainstorm\":{\"name\":\"M\xe4rz\"}}"),
  };
  ImportLimits limits;
  limits.maxEntryBytes = 4000;

  std::vector<std::string> errors;
  const auto batch = readImportFiles(paths, &errors, limits);

  // A fault in one entry is reported under the entry's file name without its folders, so
  // "x/large.json" becomes "large.json". A fault of the whole archive goes under the archive's
  // name.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "truncated.velmora: not a readable zip file",
                        "flipped.json: damaged zip entry (checksum error)",
                        "large.json: unpacks to more than 4000 bytes",
                        "foreign.json: not a Velmora brainstorm file",
                        "notjson.json: not a Velmora brainstorm file",
                        "badimage.json: an image is not Base64 text",
                        "wrongtype.json: \"nodes\" is not a list",
                        "latin1.json: not valid UTF-8 text",
                    }));
  StateContainer container;
  const auto result = importIntoFolder(container, batch, std::nullopt);
  std::set<std::string> names;
  for (const auto& brainstorm : container.read(brainstormsProvider)) names.insert(brainstorm.name());
  EXPECT_EQ(names, (std::set<std::string>{"Plan", "Climb"}));
  std::set<std::string> folderNames;
  for (const auto& folder : container.read(foldersProvider)) folderNames.insert(folder.name());
  EXPECT_EQ(folderNames, (std::set<std::string>{"Good", "x"})) << "\"..\" parts name no folder";
  EXPECT_EQ(result.foldersCreated, 2);
  EXPECT_EQ(QFile::exists(escapeTarget), escapeTargetExisted);
}

// With the padding, one.json and two.json unpack to a little over 3000 bytes each. The first fits
// under 5000; the second brings the sum past 6000 and ends the reading, so the small three.json is
// not reached.
TEST(ImportArchiveTest, PassingTheTotalLimitEndsTheArchiveKeepingEarlierEntries) {
  const auto bytes = zipOf({{"one.json", brainstormText("One") + std::string(3000, ' ')},
                            {"two.json", brainstormText("Two") + std::string(3000, ' ')},
                            {"three.json", brainstormText("Three")}});
  ImportLimits limits;
  limits.maxTotalBytes = 5000;
  ImportBatch batch;
  std::vector<std::string> errors;
  // Passing the total limit throws, whereas a damaged or oversized entry is noted in the error
  // list. The batch belongs to the caller, so the entry added before the throw stays in it.
  EXPECT_THROW(readZipImport(bytes, batch, &errors, limits), ImportFormatError);
  ASSERT_EQ(batch.entries.size(), 1u);
  EXPECT_EQ(batch.entries[0].brainstorm.name, "One");
}

// The manifest and the hidden file hold valid brainstorms, so they are left out for their names
// and not their content. In the last entry the "." part drops out of the path, and a name of
// blanks becomes "Import".
TEST(ImportArchiveTest, SkipsMetadataHiddenNamesAndTheManifest) {
  const auto bytes = zipOf({{"manifest.json", brainstormText("Manifest")},
                            {"__MACOSX/a/._x.json", "junk"},
                            {"a/.hidden.json", brainstormText("Hidden")},
                            {"a/notes.txt", "text"},
                            {"a/./b/blank.json", brainstormText("  ")}});
  ImportBatch batch;
  readZipImport(bytes, batch, nullptr);
  ASSERT_EQ(batch.entries.size(), 1u);
  EXPECT_EQ(batch.entries[0].brainstorm.name, "Import");
  EXPECT_EQ(batch.entries[0].folderPath, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace velmora

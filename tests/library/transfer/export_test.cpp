/*
 * Checks the export from file names up to the finished archive on disk. The first tests cover the
 * name rules alone, the next ones the JSON of a single brainstorm and the entries of a folder's
 * zip, read back with zipEntries. The flow tests run the whole export with a file chooser that
 * answers at once, and look at the file it leaves, also when writing fails half way.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <random>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include "app/library/transfer/brainstorm_export.h"
#include "app/library/transfer/export_archive.h"
#include "app/library/transfer/export_names.h"
#include "tests/data/repositories/test_records.h"
#include "tests/model/library/library_test_records.h"
#include "tests/library/transfer/zip_entries.h"
#include "tests/support/answered_file_chooser.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;
using testing::testBrainstorm;
using testing::testFolder;
using testing::testNode;
using testing::zipEntries;
using testing::TempDataFolderTest;

// One fixed moment for all exports here, so dates in the manifest and in the zip entries can be
// compared exactly.
const DateTime kExportTime = DateTime::fromMillisecondsSinceEpoch(1'760'000'000'123);

// A record is changed by copying its fields and building a new one from them; the two helpers
// below work the same way.
Brainstorm named(Brainstorm brainstorm, std::string name) {
  auto fields = brainstorm.fields();
  fields.name = std::move(name);
  return Brainstorm(fields);
}

Folder namedFolder(Folder folder, std::string name) {
  auto fields = folder.fields();
  fields.name = std::move(name);
  return Folder(fields);
}

MindMapNode withImage(MindMapNode node, std::string path) {
  auto fields = node.fields();
  fields.imagePath = std::move(path);
  return MindMapNode(fields);
}

std::vector<std::string> namesOf(const std::vector<testing::ZipEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(ExportNamesTest, SanitisesNamesForEveryFileSystem) {
  // A run of forbidden characters becomes a single underscore, as "a_b" shows, while separate ones
  // are replaced one by one. Outer blanks are cut, a blank name falls back to "brainstorm", a
  // leading dot is replaced, and letters beyond ASCII stay.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Plan: Q3 / final", "Plan_ Q3 _ final"},
      {"   ", "brainstorm"},
      {"a\\/:*?\"<>|b", "a_b"},
      {"  Notes  ", "Notes"},
      {".plan", "_plan"},
      {"Ideen für März", "Ideen für März"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(sanitizeFileName(name), expected) << name;
}

TEST(ExportNamesTest, AppendsTheExtensionUnlessPresentInAnyCase) {
  // A different extension is kept and added to, not replaced.
  EXPECT_EQ(ensureExportExtension("/x/out.zip"), "/x/out.zip.velmora");
  EXPECT_EQ(ensureExportExtension("/x/out.VELMORA"), "/x/out.VELMORA");
}

TEST(ExportNamesTest, CountsClashesWithoutCasePerDirectory) {
  // Names are compared without case but written as given, and the number goes before the
  // extension. The extension is part of the comparison, so "Notes" as a folder is still free after
  // "Notes.json".
  UniqueEntryNames names;
  EXPECT_EQ(names.take("f", "Notes", ".json"), "Notes.json");
  EXPECT_EQ(names.take("f", "notes", ".json"), "notes (2).json");
  EXPECT_EQ(names.take("f", "NOTES", ".json"), "NOTES (3).json");
  EXPECT_EQ(names.take("f", "Notes", ""), "Notes") << "a folder and a file of one name do not clash";
  EXPECT_EQ(names.take("g", "Notes", ".json"), "Notes.json") << "another directory has its own record";
}

TEST_F(TempDataFolderTest, BrainstormFileEmbedsEachExistingImageOnce) {
  const auto imagePath = dataFolder.file("photo.png");
  testing::writeFile(imagePath, "PNGDATA");
  const auto brainstorm = testBrainstorm("m", 10);
  // Two nodes share one picture, the third holds a reference that is no file, and the fourth
  // belongs to another brainstorm and must be left out.
  const std::vector<MindMapNode> nodes = {withImage(testNode("a"), imagePath), withImage(testNode("b"), imagePath),
                                          withImage(testNode("c"), "bild:abc"), testNode("other", {}, "elsewhere")};

  const auto json = ordered_json::parse(brainstormFileJson(brainstorm, nodes, kExportTime));

  std::vector<std::string> keys;
  // ordered_json keeps the keys in the order of the text, so this checks their sequence and not
  // just their presence.
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "exportedAt", "brainstorm", "nodes", "images"}));
  EXPECT_EQ(json["format"], "velmora.brainstorm");
  EXPECT_EQ(json["brainstorm"], ordered_json::parse(R"({"name":"m","description":null,"colorIndex":0})"));
  ASSERT_EQ(json["nodes"].size(), 3u) << "only the brainstorm's own nodes";
  EXPECT_EQ(json["nodes"][2]["imagePath"], "bild:abc") << "a reference stays in its node";
  // The map is keyed by the image's path, so the shared picture is stored once; the reference has
  // no entry.
  ordered_json images = ordered_json::object();
  images[imagePath] = "UE5HREFUQQ==";
  EXPECT_EQ(json["images"], images);
}

TEST(ExportArchiveTest, FolderZipHoldsTheTreeWithUniqueNamesAndEntryDetails) {
  const auto top = namedFolder(testFolder("top"), "Top: Plans");
  const std::vector<Folder> folders = {top, testFolder("sub", "top"), namedFolder(testFolder("notes", "top"), "Notes"),
                                       testFolder("deep", "sub"), testFolder("outside")};
  const std::vector<Brainstorm> brainstorms = {named(testBrainstorm("b1", 10, "top"), "Notes"),
                                               named(testBrainstorm("b2", 20, "top"), "notes"),
                                               testBrainstorm("b3", 10, "deep"), testBrainstorm("b4", 10, "outside")};

  const auto entries = zipEntries(folderExportZip(folders, brainstorms, top, {}, kExportTime));

  // Each folder comes before its contents, and subfolders before the brainstorms beside them. b1
  // and b2 differ only in case and so clash, giving "notes (2).json", while the folder "Notes/"
  // clashes with neither. "outside" and b4 are not below the exported folder.
  EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"manifest.json", "Top_ Plans/", "Top_ Plans/sub/",
                                                        "Top_ Plans/sub/deep/", "Top_ Plans/sub/deep/b3.json",
                                                        "Top_ Plans/Notes/", "Top_ Plans/Notes.json",
                                                        "Top_ Plans/notes (2).json"}));
  // The manifest keeps the real name with its colon; only the path inside the zip is sanitised.
  EXPECT_EQ(ordered_json::parse(entries[0].content).dump(),
            R"({"format":"velmora","version":2,"type":"folder","name":"Top: Plans","exportedAt":")" +
                kExportTime.toLocal().toIsoString() + "\"}");
  for (const auto& entry : entries) {
    // The upper 16 bits of a zip entry's external attributes hold the Unix file mode.
    EXPECT_EQ(entry.externalAttr >> 16, 0644u) << entry.name;
    // Zip stores times in steps of two seconds, so both sides are halved before the comparison.
    EXPECT_EQ(entry.time.toSecsSinceEpoch() / 2, kExportTime.microsecondsSinceEpoch() / 1'000'000 / 2) << entry.name;
    if (entry.name.ends_with("/")) {
      EXPECT_TRUE(entry.content.empty()) << entry.name;
    } else {
      EXPECT_EQ(entry.method, Z_DEFLATED) << entry.name;
    }
  }
}

TEST(ExportArchiveTest, ACycleOfParentLinksIsWrittenOnce) {
  // Each folder names the other as its parent. From a the walk reaches b, whose child is a again;
  // that second visit has to be dropped or the walk would not end.
  const std::vector<Folder> folders = {testFolder("a", "b"), testFolder("b", "a")};
  const auto entries = zipEntries(folderExportZip(folders, {}, folders[0], {}, kExportTime));
  EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"manifest.json", "a/", "a/b/"}));
}

// Runs the export functions with the save dialog replaced by a lambda: it notes the title and
// suggested name in asked and returns answer. An answer left empty acts as a cancelled dialog.
class ExportFlowTest : public TempDataFolderTest {
 protected:
  void SetUp() override {
    testing::AnsweredFileChooser& chooser = testing::answerFileDialogs(container);
    chooser.saveFile = [this](const std::string& title, const std::string& suggested) -> std::optional<std::string> {
      asked.push_back(title + "|" + suggested);
      return answer;
    };
  }

  StateContainer container;
  std::optional<std::string> answer;
  std::vector<std::string> asked;
};

TEST_F(ExportFlowTest, WritesTheZipToTheChosenPathWithTheExtension) {
  answer = dataFolder.file("out.zip");
  const auto written = exportBrainstorm(container, named(testBrainstorm("m", 10), "Plan: Q3"), {testNode("a")});

  // This has to be an ASSERT, because the path is dereferenced below.
  ASSERT_EQ(written, dataFolder.file("out.zip.velmora"));
  EXPECT_EQ(asked, (std::vector<std::string>{"Export brainstorm|Plan_ Q3.velmora"}));
  const auto entries = zipEntries(QByteArray::fromStdString(testing::readFile(*written)));
  EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"manifest.json", "brainstorm.json"}));
}

TEST_F(ExportFlowTest, ACancelledDialogWritesNothing) {
  EXPECT_EQ(exportFolder(container, {testFolder("f")}, {}, testFolder("f"), {}), std::nullopt);
  EXPECT_EQ(asked, (std::vector<std::string>{"Export folder|f.velmora"}));
}

TEST_F(ExportFlowTest, AWriteThatFailsPartWayLeavesThePreviousFile) {
  const auto target = dataFolder.file("kept.velmora");
  const std::string previous(100, 'x');
  testing::writeFile(target, previous);
  answer = target;
  // A label that deflate cannot shrink, so the zip is far larger than the cap.
  std::mt19937 random(7);
  auto fields = testNode("n").fields();
  // The seed is fixed, so the letters are the same on each run. 26 equally likely letters carry
  // about 4.7 bits each, so 20,000 of them need some 11,700 bytes even when packed well, against a
  // cap of 4096.
  for (int i = 0; i < 20'000; ++i) fields.label += static_cast<char>('a' + random() % 26);
  const std::vector<MindMapNode> nodes = {MindMapNode(fields)};

  rlimit original{};
  getrlimit(RLIMIT_FSIZE, &original);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write call fails instead, and the export can report it.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit capped = original;
  capped.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &capped);
  std::string reason;
  try {
    exportBrainstorm(container, testBrainstorm("m", 10), nodes);
  } catch (const std::runtime_error& error) {
    reason = error.what();
  }
  // The limit applies to the whole process, so it is lifted before anything else is checked or
  // written. That is also why the exception is caught above and merely remembered.
  setrlimit(RLIMIT_FSIZE, &original);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(reason.empty()) << "the export reports its failure";
  EXPECT_EQ(testing::readFile(target), previous);
}

}  // namespace
}  // namespace velmora

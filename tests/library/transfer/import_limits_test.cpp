// Hostile and oversized input fed through the import's own reading steps: every file is made
// here with the zip library, refused with the reason the summary shows, and the good files
// beside it still import.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/unzip.h>
#include <cstdio>
#include <cstdlib>
#include <set>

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

// One zip entry to write; a name that ends in "/" makes a folder.
struct Entry {
  std::string name;
  std::string content;
};

// Builds a zip in memory with the names exactly as given, including ones the program's own export
// would not write.
QByteArray zipOfNamed(const std::vector<Entry>& entries) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QuaZip zip(&buffer);
  zip.open(QuaZip::mdCreate);
  for (const auto& [name, content] : entries) {
    QuaZipFile file(&zip);
    // The names are encoded when the entry is opened, so this has to come before file.open.
    zip.setUtf8Enabled(true);
    file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromStdString(name)), nullptr, 0, Z_DEFLATED);
    file.write(content.data(), static_cast<qint64>(content.size()));
    file.close();
  }
  // Closing writes the zip's central directory into the buffer; bytes taken before it would be no
  // readable archive.
  zip.close();
  return bytes;
}

// The text in more is placed after the brainstorm object, so it has to begin with a comma. The
// name goes in unescaped and must not contain quotes or backslashes.
std::string brainstormJsonText(const std::string& name, const std::string& more = "") {
  return R"({"format":"velmora.brainstorm","brainstorm":{"name":")" + name + R"("})" + more + "}";
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The limits scaled down, so each case is small; the real ones differ only in their numbers.
ImportLimits smallLimits() {
  ImportLimits limits;
  // 64 * 1024 is the 65536 that the expected messages below quote. The other limits appear there
  // too, so changing one here means changing its message.
  limits.maxEntryBytes = 64 * 1024;
  limits.maxTotalBytes = 1024 * 1024;
  limits.maxJsonDepth = 8;
  limits.maxJsonValues = 1000;
  limits.maxStringBytes = 2000;
  limits.maxNodes = 50;
  limits.maxBrainstorms = 10;
  limits.maxFolders = 20;
  limits.maxFolderDepth = 8;
  return limits;
}

class ImportLimitsTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // HOME points into the temporary folder and XDG_CONFIG_HOME is removed, so nothing that looks
    // up the user's directories through them reaches the real ones. The base class runs first.
    environment.set("HOME", dataFolder.path());
    environment.set("XDG_CONFIG_HOME", std::nullopt);
  }

  std::string writeInput(const std::string& name, const std::string& bytes) {
    const auto path = dataFolder.file(name);
    testing::writeFile(path, bytes);
    return path;
  }

  testing::ScopedEnvironment environment;
};

// Reads all the files in one call, so a refusal must not stop the files after it. Each case breaks
// one rule, mostly by the smallest margin, and has to be caught by that rule and not by an earlier
// one.
TEST_F(ImportLimitsTest, HostileFilesAreRefusedWithTheirReasonAndGoodOnesStillImport) {
  std::vector<Entry> manyFolders;
  // 21, 11 and 51 items are each one more than the limits of 20 folders, 10 brainstorms and 50
  // nodes.
  for (int i = 0; i < 21; ++i) manyFolders.push_back({"f" + std::to_string(i) + "/", ""});
  std::vector<Entry> manyBrainstorms;
  for (int i = 0; i < 11; ++i) manyBrainstorms.push_back({"b" + std::to_string(i) + ".json", brainstormJsonText("B")});
  std::string nodes;
  for (int i = 0; i < 51; ++i) nodes += std::string(i == 0 ? "" : ",") + "{}";

  // The reasons are listed in the order they are reported; an empty list means that the file reads
  // without complaint.
  struct Case {
    std::string file;
    std::string bytes;
    std::vector<std::string> reasons;
  };
  // The first file unpacks to 1 + 300,000 + 3 bytes, well past 65536, though it is tiny when
  // packed. "values.json" has just 6,004 bytes, so it passes the size check and fails on its 2,001
  // inner arrays. "deep.velmora" has nine folders above its file where eight are allowed. In
  // "names.velmora" the climbing entry alone is skipped, and in "tools.json" two of the images, so
  // both files still import.
  const std::vector<Case> cases = {
      {"brackets.velmora", zipOfNamed({{"x.json", "[" + repeated("[],", 100'000) + "[]]"}}).toStdString(),
       {"x.json: unpacks to more than 65536 bytes"}},
      {"values.json", "[" + repeated("[],", 2000) + "[]]", {"values.json: holds more than 1000 values"}},
      {"nested.json", repeated("[", 20) + repeated("]", 20), {"nested.json: is nested more than 8 levels deep"}},
      {"nodes.json", brainstormJsonText("N", ",\"nodes\":[" + nodes + "]"), {"nodes.json: holds more than 50 nodes"}},
      {"text.json", brainstormJsonText(std::string(2001, 'x')), {"text.json: holds a text longer than 2000 bytes"}},
      {"large.json", brainstormJsonText("L") + std::string(70'000, ' '), {"large.json: larger than 65536 bytes"}},
      {"folders.velmora", zipOfNamed(manyFolders).toStdString(), {"folders.velmora: holds more than 20 folders"}},
      {"brainstorms.velmora", zipOfNamed(manyBrainstorms).toStdString(), {"brainstorms.velmora: holds more than 10 brainstorms"}},
      {"deep.velmora", zipOfNamed({{"1/2/3/4/5/6/7/8/9/x.json", brainstormJsonText("D")}}).toStdString(),
       {"deep.velmora: holds folders nested more than 8 levels deep"}},
      {"names.velmora", zipOfNamed({{"..\\..\\x.json", brainstormJsonText("Climb")}, {"ok/Fine.json", brainstormJsonText("Fine")}}).toStdString(),
       {"..\\..\\x.json: skipped, the name is no usable path"}},
      {"tools.json", brainstormJsonText("Tools", R"(,"images":{"run.sh":"AQI=","setup.EXE":"AQI=","ok.png":"AQI="})"),
       {"tools.json: image \u201Crun.sh\u201D skipped, not a picture type",
        "tools.json: image \u201Csetup.EXE\u201D skipped, not a picture type"}},
      {"good.json", brainstormJsonText("Good"), {}},
  };
  std::vector<std::string> paths;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    paths.push_back(writeInput(c.file, c.bytes));
    // The reasons are joined in the order of the paths, so the comparison below also fixes the
    // order of the reports.
    expected.insert(expected.end(), c.reasons.begin(), c.reasons.end());
  }
  // A pipe is never opened: reading it would wait for a writer for good.
  const std::string pipe = dataFolder.file("pipe.json");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  paths.push_back(pipe);
  expected.push_back("pipe.json: not a regular file");

  std::vector<std::string> errors;
  const ImportBatch batch = readImportFiles(paths, &errors, smallLimits());

  EXPECT_EQ(errors, expected);
  std::vector<std::string> names;
  for (const ImportEntry& entry : batch.entries) names.push_back(entry.brainstorm.name);
  // "Fine" shares an archive with a refused entry, and "Tools" lost two of its three images; both
  // are kept.
  EXPECT_EQ(names, (std::vector<std::string>{"Fine", "Tools", "Good"}));
  ASSERT_EQ(batch.entries[1].brainstorm.images.size(), 1u);
  EXPECT_EQ(batch.entries[1].brainstorm.images[0].first, "ok.png");
  EXPECT_EQ(batch.folderPaths, (std::vector<std::vector<std::string>>{{"ok"}})) << "refused archives add no folder";
}

TEST_F(ImportLimitsTest, LongEntryNamesImportWholeAndNonAsciiNamesCarryTheUtf8Flag) {
  // A deep folder tree exported by the program gives names past 255 bytes.
  std::vector<Folder> folders;
  // Each folder is the child of the one before, so f11 lies at depth 12. A name with a one-digit
  // number has 24 bytes in UTF-8, as the umlaut takes two. With slashes the twelve levels make 10
  // * 25 + 2 * 26 = 302 bytes, and "Plan.json" brings that to 311, which the check for more than
  // 300 relies on.
  for (int i = 0; i < 12; ++i) {
    auto folder = testing::testFolder("f" + std::to_string(i), i == 0 ? std::nullopt : std::optional("f" + std::to_string(i - 1)));
    folders.push_back(Folder({.id = folder.id(), .name = "Projekte 2027 \u00E4 Ebene " + std::to_string(i),
                              .colorIndex = 0, .createdAt = folder.createdAt(), .parentFolderId = folder.parentFolderId(),
                              .spaceId = std::nullopt, .area = "brainstorm"}));
  }
  const std::vector<Brainstorm> brainstorms = {testing::testBrainstorm("Plan", 0, "f11"), testing::testBrainstorm("Ascii", 0, "f0")};
  QByteArray zip = folderExportZip(folders, brainstorms, folders[0], {}, DateTime::fromMillisecondsSinceEpoch(1'760'000'000'000));

  QBuffer buffer(&zip);
  QuaZip reader(&buffer);
  ASSERT_TRUE(reader.open(QuaZip::mdUnzip));
  std::map<std::string, bool> flagged;
  std::size_t longest = 0;
  for (bool more = reader.goToFirstFile(); more; more = reader.goToNextFile()) {
    unz_file_info64 info{};
    std::string name(1024, '\0');
    // The entry is read with the low-level call because it gives the raw name bytes and the flags.
    // The buffer is larger than needed and is cut to the reported length afterwards.
    ASSERT_EQ(unzGetCurrentFileInfo64(reader.getUnzFile(), &info, name.data(), 1024, nullptr, 0, nullptr, 0), UNZ_OK);
    name.resize(info.size_filename);
    longest = std::max(longest, name.size());
    // Bit 11 of a zip entry's flags says that its name is UTF-8.
    flagged[name] = (info.flag & (1u << 11)) != 0;
  }
  reader.close();
  EXPECT_FALSE(flagged.at("manifest.json")) << "an ASCII name stays as every tool reads it";
  EXPECT_TRUE(flagged.at("Projekte 2027 \u00E4 Ebene 0/"));
  EXPECT_GT(longest, 300u);

  ImportBatch batch;
  std::vector<std::string> errors;
  readZipImport(zip, batch, &errors);
  // GoogleTest evaluates the streamed part only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::map<std::string, std::size_t> depthOf;
  for (const ImportEntry& entry : batch.entries) depthOf[entry.brainstorm.name] = entry.folderPath.size();
  // Plan comes back from the innermost folder and Ascii from the outermost, so no level was lost
  // to the long names.
  EXPECT_EQ(depthOf, (std::map<std::string, std::size_t>{{"Plan", 12}, {"Ascii", 1}}));
  ASSERT_FALSE(batch.entries.empty());
  EXPECT_EQ(batch.entries.front().folderPath.front(), "Projekte 2027 \u00E4 Ebene 0");

  // Names that another tool wrote as UTF-8 without the flag read the same.
  ImportBatch unflagged;
  QByteArray plain;
  {
    QBuffer out(&plain);
    QuaZip writer(&out);
    // Unlike zipOfNamed this writer does not call setUtf8Enabled, so the entry has no UTF-8 flag.
    // The second folder name is 300 bytes by itself.
    writer.open(QuaZip::mdCreate);
    QuaZipFile file(&writer);
    QuaZipNewInfo info(QString::fromUtf8(QByteArray("M\xC3\xA4rz/") + QByteArray(300, 'n') + "/Plan.json"));
    file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED);
    const std::string content = brainstormJsonText("Plan");
    file.write(content.data(), static_cast<qint64>(content.size()));
    file.close();
    writer.close();
  }
  readZipImport(plain, unflagged, &errors);
  ASSERT_EQ(unflagged.entries.size(), 1u);
  EXPECT_EQ(unflagged.entries[0].folderPath, (std::vector<std::string>{"M\u00E4rz", std::string(300, 'n')}));
}

// Stores 3,000 nested folders and 30 brainstorms in one import and counts how often each list is
// published. Publishing after every record would cost more with each one added, so the import has
// to write everything first and announce it once.
TEST_F(ImportLimitsTest, AWholeTreeIsStoredWithOneReloadPerKind) {
  ImportBatch batch;
  std::vector<std::string> deep;
  for (int i = 0; i < 3'000; ++i) deep.push_back("level " + std::to_string(i));
  batch.folderPaths.push_back(deep);
  for (int i = 0; i < 30; ++i) {
    ImportedBrainstorm brainstorm;
    brainstorm.name = "B" + std::to_string(i);
    // All thirty nodes have the same id. The count of 30 read back below shows that none of them
    // replaced another.
    brainstorm.nodes.push_back(testing::testNode("n", std::nullopt, "old"));
    // i % 3 spreads the brainstorms over "sub 0" to "sub 2" under one shared "top", so those
    // folders have to be created once and found again for the later entries.
    batch.entries.push_back({{"top", "sub " + std::to_string(i % 3)}, brainstorm});
  }
  StateContainer container;
  int folderLists = 0;
  int brainstormLists = 0;
  int nodeLists = 0;
  // The counters start at zero, so an expected 1 also means that subscribing does not call the
  // listener by itself. The subscriptions are held in variables so that they last through the
  // import.
  Subscription onFolders = container.listen(foldersProvider, [&](const auto&) { ++folderLists; });
  Subscription onBrainstorms = container.listen(brainstormsProvider, [&](const auto&) { ++brainstormLists; });
  Subscription onNodes = container.listen(nodesProvider, [&](const auto&) { ++nodeLists; });

  const ImportResult result = importIntoFolder(container, batch, std::nullopt);

  // 3,000 levels of the deep chain, one "top" and three "sub" folders.
  EXPECT_EQ(result.foldersCreated, 3'000 + 1 + 3);
  EXPECT_EQ(result.brainstormsCreated, 30);
  EXPECT_EQ((std::vector<int>{folderLists, brainstormLists, nodeLists}), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(container.read(nodesProvider).size(), 30u);
  const auto& list = container.read(brainstormsProvider);
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front().name(), "B29") << "later brainstorms count as newer, as if made one by one";
}

// The figures at real sizes, for the note. Not run in CI: write the files once, then run each
// read alone under /usr/bin/time -v to see its peak memory, e.g.
//   VELMORA_REAL_SIZE_DIR=/tmp/x library_transfer_tests --gtest_also_run_disabled_tests
//     --gtest_filter='*RealSizeWrite*'   (then *RealSizeRead_brackets*, _million, _tree)
class RealSizeImport : public ImportLimitsTest {
 protected:
  void SetUp() override {
    ImportLimitsTest::SetUp();
    const char* dir = std::getenv("VELMORA_REAL_SIZE_DIR");
    // GTEST_SKIP returns from SetUp, so folder stays unset and the test body does not run.
    if (!dir) GTEST_SKIP() << "VELMORA_REAL_SIZE_DIR is not set";
    folder = dir;
  }
  // Times the reading and the storing apart and prints both with the counts and the first error.
  // It checks nothing: the output is the result. Without a second argument the default limits
  // apply.
  void read(const std::string& name, const ImportLimits& limits = {}) {
    QElapsedTimer clock;
    clock.start();
    std::vector<std::string> errors;
    const ImportBatch batch = readImportFiles({folder + "/" + name}, &errors, limits);
    const auto reading = clock.elapsed();
    // Restarted so that the second figure covers just the container and the import; it is read
    // inside the printf call.
    clock.start();
    StateContainer container;
    const ImportResult result = importIntoFolder(container, batch, std::nullopt);
    std::printf("%s: read %lld ms, stored %lld ms, %lld brainstorms, %lld folders; %s\n", name.c_str(),
                static_cast<long long>(reading), static_cast<long long>(clock.elapsed()),
                static_cast<long long>(result.brainstormsCreated), static_cast<long long>(result.foldersCreated),
                errors.empty() ? "no errors" : errors.front().c_str());
  }
  std::string folder;
};

TEST_F(RealSizeImport, DISABLED_RealSizeWrite) {
  // An ASSERT returns from the function it stands in, here the lambda, so a file that cannot be
  // opened is not written while the others are still tried.
  const auto put = [&](const std::string& name, const QByteArray& bytes) {
    QFile file(QString::fromStdString(folder + "/" + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  // 80 million pairs of brackets unpack to about 240 MB. The second file, with 22 million, unpacks
  // to 66,000,004 bytes, or about 62.9 MiB.
  put("brackets.velmora", zipOfNamed({{"x.json", "[" + repeated("[],", 80'000'000) + "[]]"}}));
  // Just under the entry limit, so the parse's own limits have to refuse it.
  put("brackets63.velmora", zipOfNamed({{"x.json", "[" + repeated("[],", 22'000'000) + "[]]"}}));
  std::string text = R"({"format":"velmora.brainstorm","brainstorm":{"name":"Big"},"nodes":[)";
  // One million nodes in a single array; the comma goes before every node but the first, since
  // JSON allows none at the end.
  for (int i = 0; i < 1'000'000; ++i) {
    text += std::string(i ? "," : "") + R"({"id":"n)" + std::to_string(i) +
            R"(","label":"Node","colorIndex":0,"size":"medium","parentId":null,"x":1.0,"y":2.0,"mindmapId":"m","shape":"rounded","width":140.0,"height":60.0,"connectedTo":[],"connections":[]})";
  }
  text += "]}";
  put("million.json", QByteArray::fromStdString(text));
  // Each entry has six folders of its own that no other entry shares, so the archives describe
  // 59,994 and 4,800 folders.
  for (const int entries : {9'999, 800}) {
    std::vector<Entry> tree;
    for (int i = 0; i < entries; ++i) {
      const std::string n = std::to_string(i);
      tree.push_back({"a" + n + "/b" + n + "/c" + n + "/d" + n + "/e" + n + "/f" + n + "/Plan.json", brainstormJsonText("P" + n)});
    }
    put("tree" + std::to_string(entries) + ".velmora", zipOfNamed(tree));
  }
}

TEST_F(RealSizeImport, DISABLED_RealSizeRead_brackets) {
  read("brackets.velmora");
  read("brackets63.velmora");
}
TEST_F(RealSizeImport, DISABLED_RealSizeRead_million) {
  read("million.json");
  ImportLimits noSizeLimit;
  // 1 GiB for a single entry. The other limits keep their defaults, so this read gets as far as
  // the parse.
  noSizeLimit.maxEntryBytes = 1LL << 30;
  read("million.json", noSizeLimit);  // past the size check: the node count refuses it
}
TEST_F(RealSizeImport, DISABLED_RealSizeRead_tree) {
  read("tree9999.velmora");
  read("tree800.velmora");
}

}  // namespace
}  // namespace velmora

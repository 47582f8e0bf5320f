/*
 * Exercises the loading of bundled font files and the way the heading, body and icon faces resolve
 * to them. The loaded fonts are shared by the whole process: loadBundledFonts replaces the current
 * set and returns a reference to it, and fontFamily and themeFont then answer from that set. A
 * load therefore has to come before a face is asked for, and each test's load is undone by the
 * fixture. The last test goes furthest, following a face from its QFont to the bytes of the file
 * that Qt draws it with.
 */
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRawFont>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtEndian>

#include <cstring>

namespace velmora {
namespace {

class BundledFontsTest : public ::testing::Test {
 protected:
  // This runs after the test body, when a temporary folder made there is already deleted. Without
  // the reload, later tests would keep the fonts of that folder, because useBundledTheme skips
  // loading once the list has entries.
  void TearDown() override { loadBundledFonts(testing::testFontsFolder()); }
};

TEST_F(BundledFontsTest, FacesTakeTheFamiliesTheLoadedFilesReport) {
  const BundledFonts& fonts = loadBundledFonts(testing::testFontsFolder());
  ASSERT_EQ(fonts.files.size(), 9u);
  for (const BundledFontFile& file : fonts.files) {
    // Qt gives -1 as the id of a font it could not load, so zero is already a valid id.
    EXPECT_GE(file.fontId, 0) << file.path.toStdString();
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(file.fontId), file.families);
  }
  // Positions in the list matter: heading files start at 0, body files at 4, and the icon font is
  // at 8.
  EXPECT_EQ(fonts.headingFamily, fonts.files[0].families.value(0));
  EXPECT_EQ(fonts.bodyFamily, fonts.files[4].families.value(0));
  EXPECT_EQ(fonts.headingFamily, "JetBrains Mono");
  EXPECT_EQ(fonts.bodyFamily, "IBM Plex Mono");
  EXPECT_EQ(fontFamily(FontFace::icons), fonts.files[8].families.value(0));
}

TEST_F(BundledFontsTest, MissingFilesAreSkippedAndFacesKeepTheirFamilyNames) {
  QTemporaryDir empty;
  const BundledFonts& fonts = loadBundledFonts(empty.path());
  for (const BundledFontFile& file : fonts.files) EXPECT_EQ(file.fontId, -1);
  EXPECT_EQ(fontFamily(FontFace::heading), "JetBrains Mono");
  EXPECT_EQ(fontFamily(FontFace::body), "IBM Plex Mono");
}

// Offset of a table in a TrueType file, from its table directory.
qsizetype tableOffset(const QByteArray& font, const char* tag) {
  // The table count is a big-endian 16-bit value at byte 4. Records of 16 bytes follow from byte
  // 12, each holding tag, checksum, offset and length, so the offset is 8 bytes into a record.
  const int count = qFromBigEndian<quint16>(font.constData() + 4);
  for (int i = 0; i < count; ++i) {
    const char* record = font.constData() + 12 + 16 * i;
    if (std::memcmp(record, tag, 4) == 0) return qFromBigEndian<quint32>(record + 8);
  }
  return -1;
}

// The setup installs JetBrains Mono system-wide too, and the bundled file is a byte copy of it,
// so the copies are told apart by marking each bundled file's revision before loading it: text
// drawn in a face must come from the marked file, not the system's copy and not a fallback.
TEST_F(BundledFontsTest, TextIsDrawnFromTheBundledFilesNotSystemCopies) {
  QTemporaryDir folder;
  const QDir source(testing::testFontsFolder());
  QHash<QString, QByteArray> markedHeads;
  quint32 marker = 0x00AB0001;
  for (const QString& name : source.entryList({"*.ttf"})) {
    QFile in(source.filePath(name));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    const qsizetype head = tableOffset(bytes, "head");
    ASSERT_GT(head, 0) << name.toStdString();
    // The marker grows by one per file, so the first gets 0x00AB0001 and the second 0x00AB0002,
    // and no two files share a head table.
    qToBigEndian<quint32>(marker++, bytes.data() + head + 4);  // fontRevision
    markedHeads[name] = bytes.mid(head, 54);
    QFile out(folder.filePath(name));
    // Leaving the loop body closes the file and flushes it, so the copies are complete before they
    // are loaded.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  const BundledFonts& fonts = loadBundledFonts(folder.path());
  applyTheme(defaultPalette());

  QWidget page;
  page.setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(&page);
  auto* heading = new QLabel("Week plan 0Oo1lI");
  heading->setFont(themeFont(FontFace::heading, 600, 16));
  auto* body = new QLabel("A calm, precise body text 0Oo1lI");
  body->setFont(themeFont(FontFace::body, 400, 14));
  auto* bold = new QLabel("Bold body 0Oo1lI");
  bold->setFont(themeFont(FontFace::body, 700, 14));
  layout->addWidget(heading);
  layout->addWidget(body);
  layout->addWidget(bold);
  page.show();
  testing::saveScreenshot(page, "fonts");

  const struct {
    QLabel* label;
    const char* file;
    int fileIndex;
  } cases[] = {{heading, "JetBrainsMono-SemiBold.ttf", 2},
               {body, "IBMPlexMono-Regular.ttf", 4},
               {bold, "IBMPlexMono-Bold.ttf", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QFontInfo info(c.label->font());
    const BundledFontFile& file = fonts.files[static_cast<std::size_t>(c.fileIndex)];
    ASSERT_TRUE(file.path.endsWith(c.file));
    EXPECT_EQ(info.family(), QFontDatabase::applicationFontFamilies(file.fontId).value(0));
    EXPECT_TRUE(info.exactMatch());
    EXPECT_EQ(QRawFont::fromFont(c.label->font()).fontTable("head").left(54), markedHeads[c.file]);
  }
}

}  // namespace
}  // namespace velmora

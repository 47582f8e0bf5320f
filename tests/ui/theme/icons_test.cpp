#include "app/ui/icons.h"
#include "app/ui/theme/icon_painter.h"

#include "tests/ui/theme/theme_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QSet>

namespace velmora {
namespace {

// Every named icon points at the glyph the pinned font calls by that name, and the loaded
// icon font draws it.
TEST(IconsTest, EveryIconIsTheNamedGlyphOfTheBundledFont) {
  QFile file(QStringLiteral(VELMORA_LUCIDE_CODEPOINTS));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "run scripts/setup";
  const QJsonObject codePoints = QJsonDocument::fromJson(file.readAll()).object();
  testing::useBundledTheme();
  const QRawFont font = QRawFont::fromFont(iconFont(16));
  ASSERT_TRUE(font.isValid());

  QSet<char32_t> seen;
  for (const icons::Icon& icon : icons::all) {
    SCOPED_TRACE(icon.glyph);
    ASSERT_TRUE(codePoints.contains(icon.glyph));
    EXPECT_EQ(codePoints[icon.glyph].toInt(), static_cast<int>(icon.codePoint));
    EXPECT_TRUE(font.supportsCharacter(icon.codePoint));
    EXPECT_FALSE(seen.contains(icon.codePoint)) << "two names for one glyph";
    seen.insert(icon.codePoint);
  }
}

}  // namespace
}  // namespace velmora

// The build's version text and what the about line makes of it.
#include "app/account/settings/profile/app_version_info.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QUrl>
#include <optional>

#include "app/account/settings/profile/views/about_line.h"
#include "app/ui/widgets/external_link.h"

namespace velmora {
namespace {

// Both halves must be non-empty: "1.1.2+9" splits into version 1.1.2 and build number 9, while a
// text without a plus, or with nothing on one side of it, gives nullopt and not a half-filled
// value.
TEST(AppVersionInfoTest, VersionAndBuildNumberComeFromTheTextAroundThePlus) {
  EXPECT_EQ(parseAppVersion("1.1.2+9"), (AppVersionInfo{"1.1.2", "9"}));
  for (const char* incomplete : {"1.1.2", "1.1.2+", "+9", ""}) {
    EXPECT_EQ(parseAppVersion(incomplete), std::nullopt) << incomplete;
  }
}

TEST(AppVersionInfoTest, TheAboutLineIsABlankLineWithoutAVersion) {
  AboutLine missing(std::nullopt, "http://127.0.0.1:1");
  EXPECT_EQ(missing.minimumHeight(), 14);
  EXPECT_EQ(missing.maximumHeight(), 14);
  EXPECT_EQ(missing.whatsNewLink(), nullptr);

  AboutLine shown(AppVersionInfo{"1.1.2", "9"}, "http://127.0.0.1:1");
  EXPECT_EQ(shown.versionText(), "Velmora 1.1.2 (9)");
  std::optional<QUrl> opened;
  // The recorder takes the place of the real opener, so the click only hands over its address for
  // comparison.
  setUrlOpener([&](const QUrl& url) { opened = url; });
  QTest::mouseClick(shown.whatsNewLink(), Qt::LeftButton);
  // The recorder holds a reference to a local variable, so it is taken out before the test
  // returns.
  setUrlOpener({});
  EXPECT_EQ(opened, QUrl("http://127.0.0.1:1/changelog.php"));
}

}  // namespace
}  // namespace velmora

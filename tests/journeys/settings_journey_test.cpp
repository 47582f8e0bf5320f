// Settings: every row of the shortcuts page hovered, one shortcut rebound and used, a theme
// picked; after the window is closed and the program started again, both are still in force.
#include <gtest/gtest.h>

#include "app/data/repositories/settings_store.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

class SettingsJourney : public Journey {
 protected:
  // The open sidebar panel is 280 px wide at the left edge; closed, only the 56 px rail shows.
  bool sidebarPanelOpen(const QImage& image) const {
    const QColor page = image.pixelColor(700, 400);
    return pixelsOtherThan(image, QRect(120, 300, 150, 8), page, 6) > 600;
  }
};

const QColor kPaperPage(0xC9, 0xC0, 0xAE);

TEST_F(SettingsJourney, ShortcutRebindAndThemeOutliveARestart) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());

  openSettingsSection(shortcutsSection);
  // The pointer passes over every row of the list, slowly enough for each enter and leave.
  for (int y = rowsTop; y <= rowsBottom; y += 12) {
    glideTo(rowsX, y);
    wait(30);
    ASSERT_TRUE(programRunning()) << "the program ended while the pointer was over the shortcut list at y " << y;
  }
  grab("settings_shortcuts_hovered");
  // "Toggle sidebar" is the first row: click it and press the new combination.
  click(rowsX, toggleSidebarRowY);
  settle();
  key("ctrl+j");
  settle();
  grab("settings_shortcut_rebound");

  openSettingsSection(appearanceSection);
  click(paperTile.x(), paperTile.y());
  settle();
  key("Escape");
  const QImage themed = settle();
  grab("settings_paper_theme");
  EXPECT_GT(pixelsNear(themed, QRect(600, 300, 200, 200), kPaperPage, 6), 30000) << "the page takes the paper colour";

  key("ctrl+j");
  EXPECT_TRUE(sidebarPanelOpen(settle())) << "the new combination opens the sidebar";
  key("ctrl+j");
  settle();
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  {
    ASSERT_NO_FATAL_FAILURE(openStoredProfile());
    const AppSettings settings = SettingsStore().loadAppSettings();
    EXPECT_EQ(settings.themeId(), std::optional<std::string>("papier"));
    ASSERT_EQ(settings.shortcutOverrides().count("global.sidebarToggle"), 1u);
    closeStoredProfile();
  }

  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QImage again = grab("settings_after_restart");
  EXPECT_GT(pixelsNear(again, QRect(600, 300, 200, 200), kPaperPage, 6), 30000) << "the theme is kept";
  moveTo(700, 400);
  key("ctrl+b");
  EXPECT_FALSE(sidebarPanelOpen(settle())) << "the old combination no longer opens the sidebar";
  key("ctrl+j");
  EXPECT_TRUE(sidebarPanelOpen(settle())) << "the new combination is kept";
}

}  // namespace
}  // namespace velmora::testing

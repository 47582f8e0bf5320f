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
    // Sampled clear of the empty space's illustration, whose lines cross the middle of the page.
    const QColor page = image.pixelColor(1000, 600);
    return pixelsOtherThan(image, QRect(120, 300, 150, 8), page, 6) > 600;
  }

  // The rail's gear opens the settings dialog; its navigation lists the sections on the left.
  void openSettingsSection(QPoint section) {
    click(39, 236);
    settle();
    click(section.x(), section.y());
    settle();
  }

  const QPoint appearanceSection{226, 198};
  const QPoint shortcutsSection{223, 234};
  const QPoint globalTab{701, 155};
  const QPoint brainstormTab{904, 155};
  const QPoint paperTile{677, 408};
  const int rowsX = 649;
  const int toggleSidebarRowY = 218;
};

const QColor kPaperPage(0xC9, 0xC0, 0xAE);

TEST_F(SettingsJourney, ShortcutRebindAndThemeOutliveARestart) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());

  openSettingsSection(shortcutsSection);
  // The pointer passes over every row of the global and the brainstorm lists, slowly enough
  // for each enter and leave, and clicks the brainstorm list's "Fit size to text" row.
  const auto hoverRows = [&](int bottom) {
    for (int y = 200; y <= bottom; y += 8) {
      glideTo(rowsX, y);
      wait(30);
      ASSERT_TRUE(programRunning()) << "the program ended while the pointer was over the shortcut list at y " << y;
    }
  };
  ASSERT_NO_FATAL_FAILURE(hoverRows(284));
  click(brainstormTab.x(), brainstormTab.y());
  settle();
  ASSERT_NO_FATAL_FAILURE(hoverRows(640));
  click(rowsX, 264);
  settle();
  key("Escape");
  ASSERT_TRUE(programRunning()) << "the program ended after a click on a shortcut row";
  grab("settings_shortcuts_hovered");
  click(globalTab.x(), globalTab.y());
  settle();
  // "Toggle sidebar" is the first row: click it and press the new combination.
  click(rowsX, toggleSidebarRowY);
  settle();
  key("ctrl+j");
  settle();
  grab("settings_shortcut_rebound");

  // The dialog is still open: its navigation goes to the theme tiles.
  click(appearanceSection.x(), appearanceSection.y());
  settle();
  click(paperTile.x(), paperTile.y());
  settle();
  key("Escape");
  // The theme fades in over the page.
  const QImage themed = waitForScreen(
      [](const QImage& image) { return pixelsNear(image, QRect(600, 300, 200, 200), kPaperPage, 6) > 30000; });
  grab("settings_paper_theme");
  EXPECT_FALSE(themed.isNull()) << "the page takes the paper colour";

  click(1100, 600);  // the main window has the keyboard again
  key("ctrl+j");
  const auto panelOpens = [&] { return !waitForScreen([&](const QImage& image) { return sidebarPanelOpen(image); }, 4000).isNull(); };
  EXPECT_TRUE(panelOpens()) << "the new combination opens the sidebar";
  grab("settings_new_combination");
  key("ctrl+j");
  settle();
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  {
    ASSERT_NO_FATAL_FAILURE(openStoredProfile());
    const AppSettings settings = SettingsStore().loadAppSettings();
    EXPECT_EQ(settings.themeId(), std::optional<std::string>("papier"));
    ASSERT_EQ(settings.shortcutOverrides().count("global.sidebarToggle"), 1u);
    // Ctrl and the key J by its HID usage (0x7000D) and its character.
    EXPECT_EQ(settings.shortcutOverrides().find("global.sidebarToggle")->second, "ctrl|458765|J|106");
    closeStoredProfile();
  }

  ASSERT_NO_FATAL_FAILURE(startProgram());
  // The profile's settings are read once the session is restored, a moment after the window shows.
  const QImage again = waitForScreen(
      [](const QImage& image) { return pixelsNear(image, QRect(600, 300, 200, 200), kPaperPage, 6) > 30000; });
  grab("settings_after_restart");
  EXPECT_FALSE(again.isNull()) << "the theme is kept";
  moveTo(700, 400);
  key("ctrl+b");
  wait(500);
  EXPECT_FALSE(sidebarPanelOpen(settle())) << "the old combination no longer opens the sidebar";
  key("ctrl+j");
  EXPECT_TRUE(panelOpens()) << "the new combination is kept";
}

}  // namespace
}  // namespace velmora::testing

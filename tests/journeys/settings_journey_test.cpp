// Settings: every row of the shortcuts page hovered, one shortcut rebound and used, a theme
// picked; after the window is closed and the program started again, both are still in force.
#include <gtest/gtest.h>

#include "app/data/repositories/settings_store.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

class SettingsJourney : public Journey {
 protected:
  // The open sidebar's panel; closed, only the rail shows.
  bool sidebarPanelOpen() { return !controls("sidebarPanel").empty(); }
  bool sidebarPanelOpens() {
    return !waitForScreen([&](const QImage&) { return sidebarPanelOpen(); }, 4000).isNull();
  }

  // The rail's gear opens the settings dialog; its navigation lists the sections on the left.
  void openSettingsSection(const std::string& section) {
    click("Settings");
    settle();
    click(section);
    settle();
  }

  // The pointer passes over every row of the list shown, slowly enough for each enter and leave.
  void hoverShortcutRows() {
    const std::vector<Control> rows = awaitControls("shortcutRow");
    const int x = rows.front().shown.center().x();
    for (int y = rows.front().shown.top(); y <= rows.back().shown.bottom(); y += 8) {
      glideTo(x, y);
      wait(30);
      ASSERT_TRUE(programRunning()) << "the program ended while the pointer was over the shortcut list at y " << y;
    }
  }

  // The theme's page colour fills the middle of the page.
  static bool pageTakes(const QImage& image, const Control& page, QColor colour) {
    return pixelsNear(image, QRect(page.rect.center() - QPoint(100, 100), QSize(200, 200)), colour, 6) > 30000;
  }
};

const QColor kPaperPage(0xC9, 0xC0, 0xAE);

TEST_F(SettingsJourney, ShortcutRebindAndThemeOutliveARestart) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  // Found before the dialog disables it.
  const Control page = control("/brainstorm");

  openSettingsSection("Shortcuts");
  // Every row of the global and the brainstorm lists hovered, and the brainstorm list's "Fit
  // size to text (selection)" row clicked.
  ASSERT_NO_FATAL_FAILURE(hoverShortcutRows());
  click("Brainstorm");
  settle();
  ASSERT_NO_FATAL_FAILURE(hoverShortcutRows());
  click("Fit size to text (selection)");
  settle();
  key("Escape");
  ASSERT_TRUE(programRunning()) << "the program ended after a click on a shortcut row";
  grab("settings_shortcuts_hovered");
  click("Global");
  settle();
  // "Toggle sidebar": click its row and press the new combination.
  click("Toggle sidebar");
  settle();
  key("ctrl+j");
  settle();
  grab("settings_shortcut_rebound");

  // The dialog is still open: its navigation goes to the theme tiles.
  click("Appearance");
  settle();
  click("Paper");
  settle();
  key("Escape");
  // The theme fades in over the page.
  const QImage themed = waitForScreen([&](const QImage& image) { return pageTakes(image, page, kPaperPage); });
  grab("settings_paper_theme");
  EXPECT_FALSE(themed.isNull()) << "the page takes the paper colour";

  // A click on the page gives the main window the keyboard again.
  const QPoint onPage = page.rect.bottomRight() - QPoint(180, 120);
  click(onPage.x(), onPage.y());
  key("ctrl+j");
  EXPECT_TRUE(sidebarPanelOpens()) << "the new combination opens the sidebar";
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
  const Control pageAgain = control("/brainstorm");
  const QImage again = waitForScreen([&](const QImage& image) { return pageTakes(image, pageAgain, kPaperPage); });
  grab("settings_after_restart");
  EXPECT_FALSE(again.isNull()) << "the theme is kept";
  moveTo(pageAgain.centre().x(), pageAgain.centre().y());
  key("ctrl+b");
  wait(500);
  settle();
  EXPECT_FALSE(sidebarPanelOpen()) << "the old combination no longer opens the sidebar";
  key("ctrl+j");
  EXPECT_TRUE(sidebarPanelOpens()) << "the new combination is kept";
}

}  // namespace
}  // namespace velmora::testing

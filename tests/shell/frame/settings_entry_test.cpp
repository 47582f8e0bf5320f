// The settings as a user reaches them in the running frame: the dialog from the top bar's gear,
// and the route page through the router. Pictures of both for review.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <memory>

#include "app/account/settings/appearance/views/appearance_settings_page.h"
#include "app/account/settings/appearance/views/custom_colors_editor.h"
#include "app/account/settings/appearance/views/editor_button.h"
#include "app/account/settings/appearance/views/theme_tile.h"
#include "app/account/settings/window/views/settings_dialog.h"
#include "app/account/settings/window/views/settings_nav_row.h"
#include "app/account/settings/window/views/settings_navigation.h"
#include "app/account/settings/window/views/settings_route_page.h"
#include "app/account/settings/window/views/settings_view.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/page_host.h"
#include "app/shell/frame/views/settings_entry_button.h"
#include "app/shell/frame/views/top_bar.h"
#include "app/shortcuts/views/shortcuts_page.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

// The settings page is the real one; the others stay empty so their own start-up stays out.
PageTable pagesWithSettings() {
  // Opens the settings in the real frame in two ways, by a click on the top bar's gear and by the
  // router's "/settings" route, and checks which section shows. The fixture opens a profile,
  // follows the theme and shows the frame on another route, so the settings appear only through
  // what a test does. Clicks on theme tiles go through the theme subscription into the shared
  // palette, where the first test reads them back before each theme picture is saved.
  PageTable pages = shellPages();
  for (auto& [location, factory] : pages) {
    if (location != "/settings") factory = [](StateContainer&) -> QWidget* { return new EmptyPage; };
  }
  return pages;
}

class SettingsEntryTest : public testing::ShellTest {
 protected:
  SettingsEntryTest() {
    openProfileStorage("ada");
    theme = followApplicationTheme(container);
    // A route whose page is replaced by an empty one, so going to "/settings" is a real change of
    // page.
    appRouter().go("/brainstorm");
    frame = std::make_unique<AppFrame>(container, appRouter(), pagesWithSettings());
    frame->resize(1280, 720);
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  }
  ~SettingsEntryTest() override {
    // The frame is destroyed before the subscription is cancelled, and the bundled theme is
    // restored last so that a picked theme does not carry over into the next test.
    frame.reset();
    theme.cancel();
    testing::useBundledTheme();
  }

  SettingsDialog* openFromTopBar() {
    QTest::mouseClick(frame->topBar()->settingsButton(), Qt::LeftButton);
    auto* dialog = frame->findChild<SettingsDialog*>();
    EXPECT_NE(dialog, nullptr);
    QCoreApplication::processEvents();
    return dialog;
  }
  static AppearanceSettingsPage* appearance(SettingsDialog& dialog) {
    // Null when the dialog shows another section, which the first test uses as its check of the
    // opening section.
    return qobject_cast<AppearanceSettingsPage*>(dialog.view()->sectionPage());
  }

  Subscription theme;
  std::unique_ptr<AppFrame> frame;
};

TEST_F(SettingsEntryTest, TheGearOpensTheDialogOnAppearanceInEveryTheme) {
  QPointer<SettingsDialog> dialog = openFromTopBar();
  ASSERT_TRUE(appearance(*dialog));
  for (int tile = 0; tile < 5; ++tile) {
    // The tiles are asked for anew in each pass, because picking a theme rebuilds them and older
    // pointers would no longer hold.
    ThemeTile* chosen = appearance(*dialog)->themeTiles()[tile];
    // Copied before the click, after which the chosen tile may be gone.
    const QString id = chosen->preset().id;
    QTest::mouseClick(chosen, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(paletteOf().preset.id, id);
    testing::saveScreenshot(*frame, "settings-dialog-" + id);
  }
  CustomColorsEditor* editor = appearance(*dialog)->editor();
  // Saving the editor as it stands, with no colour changed, is enough to make the custom palette
  // the current one.
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(paletteOf().preset.id, "eigenes");
  // The custom theme's tile is the last, after the five clicked in the loop.
  EXPECT_TRUE(appearance(*dialog)->themeTiles().back()->isSelected());
  testing::saveScreenshot(*frame, "settings-dialog-eigenes");

  QTest::mouseClick(dialog->view()->navigation()->row(SettingsSection::shortcuts), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_NE(qobject_cast<ShortcutsPage*>(dialog->view()->sectionPage()), nullptr);
  testing::saveScreenshot(*frame, "settings-dialog-shortcuts");
}

TEST_F(SettingsEntryTest, TheRouterShowsTheSettingsPage) {
  appRouter().go("/settings");
  QCoreApplication::processEvents();
  auto* page = qobject_cast<SettingsRoutePage*>(frame->pageHost()->page());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->view()->section(), SettingsSection::appearance);
  testing::saveScreenshot(*frame, "settings-route-page");
  // Leaves the settings while the frame still exists, so the shared router ends on the route the
  // fixture began with.
  appRouter().go("/brainstorm");
}

}  // namespace
}  // namespace velmora

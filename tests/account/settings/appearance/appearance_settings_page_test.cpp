// The appearance page over the settings of a real temporary profile, with the application theme
// following them as in the running program.
#include "app/account/settings/appearance/views/appearance_settings_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "app/model/settings/app_settings_notifier.h"
#include "app/account/settings/appearance/contrast_ratio.h"
#include "app/account/settings/appearance/views/accent_swatch.h"
#include "app/account/settings/appearance/views/contrast_row.h"
#include "app/account/settings/appearance/views/custom_color_row.h"
#include "app/account/settings/appearance/views/custom_colors_editor.h"
#include "app/account/settings/appearance/views/editor_button.h"
#include "app/account/settings/appearance/views/theme_tile.h"
#include "app/data/repositories/settings_store.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/color_button.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/color_swatch.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

// Covers the appearance settings from the contrast arithmetic up to the visible page. The page
// tests write settings to a temporary profile, show the page in a real window and drive it with
// mouse and keys. They then compare three places that have to agree: the stored settings, the
// state of the tiles, swatches and editor, and the palette of the application. Settings meant to
// be there from the start must be stored before the page is shown. The theme is shared by the
// whole process, so it is put back after each test.
TEST(ContrastRatio, FollowsTheWcagFormulaInEitherOrder) {
  struct Case {
    QRgb a, b;
    double ratio;
  };
  // The ratio is (lighter + 0.05) / (darker + 0.05) over relative luminance, so white on black
  // gives 1.05 / 0.05 = 21 and equal colours give 1. In the last row 10 / 255 / 12.92 is about
  // 0.00304 and 11 / 255 / 12.92 about 0.00334, which makes roughly 1.006, within the tolerance.
  const std::vector<Case> cases = {
      {0xFF000000, 0xFFFFFFFF, 21.0},
      {0xFF777777, 0xFF777777, 1.0},
      {0xFFF2F2F2, 0xFF1F1F1F, 14.72},  // the editor's text on its card
      {0xFFF5F5F5, 0xFFFFFFFF, 1.09},
      {0xFF0A0A0A, 0xFF0B0B0B, 1.005},  // both below the linear threshold of the sRGB curve
  };
  for (const Case& c : cases) {
    const QColor a = QColor::fromRgba(c.a), b = QColor::fromRgba(c.b);
    EXPECT_NEAR(contrastRatio(a, b), c.ratio, 0.005) << a.name().toStdString() << " " << b.name().toStdString();
    EXPECT_DOUBLE_EQ(contrastRatio(a, b), contrastRatio(b, a));
  }
  // The limit itself passes.
  EXPECT_TRUE(passesContrast(4.5, 4.5));
  EXPECT_FALSE(passesContrast(4.49, 4.5));
}

// Shows the page over a fresh profile and offers helpers that read it or use it as a user would.
// The page pointer is valid from showPage() until the window goes.
class AppearancePageTest : public testing::ProfileTest {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  // The window goes first and takes the page with it while the container is still there. The
  // subscription ends before the bundled theme returns, so no later change of settings can replace
  // that theme again.
  void TearDown() override {
    window.reset();
    themeSubscription.cancel();
    testing::useBundledTheme();
    ProfileTest::TearDown();
  }

  // Writes straight to the profile, past the container, which therefore does not learn of the
  // change from this call.
  void store(AppSettings settings) { SettingsStore{}.saveAppSettings(settings); }

  // Follows the theme before building the page, so the page starts with the stored colours. The
  // window owns the page through Qt's parent relation; a second call replaces the window and
  // thereby deletes the earlier page.
  AppearanceSettingsPage& showPage() {
    themeSubscription = followApplicationTheme(container);
    window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    page = new AppearanceSettingsPage(container, window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    window->resize(760, 900);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return *page;
  }

  std::vector<QString> tileIds() {
    std::vector<QString> ids;
    for (ThemeTile* tile : page->themeTiles()) ids.push_back(tile->preset().id);
    return ids;
  }
  // Returns an empty text when no tile is selected, and fails the test when more than one is.
  QString selectedTile() {
    QString selected;
    for (ThemeTile* tile : page->themeTiles()) {
      if (tile->isSelected()) {
        EXPECT_TRUE(selected.isEmpty()) << "two tiles selected";
        selected = tile->preset().id;
      }
    }
    return selected;
  }
  // Chooses a colour with the button as a user does: the custom chooser, the hex field, Enter.
  static void pickHex(ColorButton* button, const char* hex) {
    QTest::mouseClick(button, Qt::LeftButton);
    // A failed ASSERT leaves this helper but not the calling test, which then goes on without the
    // colour having been chosen.
    ASSERT_TRUE(button->popup());
    ColorPicker* picker = button->popup()->picker();
    // The hex field is fetched after this click because it belongs to the custom chooser that the
    // toggle opens.
    QTest::mouseClick(picker->findChild<QWidget*>("customToggle"), Qt::LeftButton);
    QLineEdit* field = picker->hexField();
    ASSERT_TRUE(field);
    field->selectAll();
    QTest::keyClicks(field, hex);
    QTest::keyClick(field, Qt::Key_Return);
    // Waits until the popup is gone, so that the next pick does not meet the old one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->popup() == nullptr; }));
  }
  std::vector<std::string> contrastTexts() {
    std::vector<std::string> texts;
    for (ContrastRow* row : page->editor()->contrastRows()) {
      // A passing row gives its text alone; a failing one adds " | " and the hint, so one
      // comparison covers both the wording and the verdict.
      texts.push_back((row->text() + (row->isPassing() ? "" : " | " + row->hint())).toStdString());
    }
    return texts;
  }

  StateContainer container;
  Subscription themeSubscription;
  std::unique_ptr<QWidget> window;
  AppearanceSettingsPage* page = nullptr;
};

TEST_F(AppearancePageTest, StoredColorsThatDoNotReadBackOfferNoCustomTile) {
  struct Case {
    const char* colors;
    bool isDark;
    const char* selected;
  };
  // Custom colours are three numbers. These have two, four, and three with a word among them. The
  // fallback depends on the stored brightness: "dunkel" when dark, "hell" when light.
  for (const Case& c : {Case{"4278848010,4280229663", true, "dunkel"}, Case{"1,2,3,4", false, "hell"},
                        Case{"4278848010,dark,4294111986", true, "dunkel"}}) {
    store(AppSettings({.isDark = c.isDark, .themeId = "eigenes", .customColors = c.colors}));
    // The same container serves all turns of the loop, and the settings were written behind its
    // back. The raised generation tells it that the storage has changed.
    container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
    showPage();
    EXPECT_EQ(tileIds(), (std::vector<QString>{"dunkel", "mitternacht", "nord", "hell", "papier"})) << c.colors;
    EXPECT_EQ(selectedTile(), c.selected) << c.colors;
    EXPECT_EQ(page->editor()->colors().page, CustomColorsEditor::defaultColors().page) << c.colors;
    EXPECT_EQ(paletteOf().preset.id, c.selected) << "the window follows the same fallback";
  }
}

TEST_F(AppearancePageTest, TilesChooseThemesAndTheCustomTileStaysAfterABuiltInOne) {
  // The numbers are ARGB values in decimal, with the card second: 4294309365 is 0xFFF5F5F5, the
  // colour checked below.
  store(AppSettings({.themeId = "eigenes", .customColors = "4294967295,4294309365,4279834905"}));
  showPage();
  EXPECT_EQ(tileIds().back(), "eigenes");
  EXPECT_EQ(selectedTile(), "eigenes");
  EXPECT_EQ(page->editor()->colors().card, QColor(0xF5, 0xF5, 0xF5)) << "the editor starts from the stored colours";

  // Index 2 is "nord", the third of the built-in tiles.
  QTest::mouseClick(page->themeTiles()[2], Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(SettingsStore{}.loadAppSettings().themeId(), "nord");
  EXPECT_EQ(selectedTile(), "nord");
  // Five built-in tiles and the custom one, which stays because its colours are still stored.
  EXPECT_EQ(tileIds().size(), 6u);
  EXPECT_EQ(paletteOf().preset.id, "nord");
}

TEST_F(AppearancePageTest, TheEditorChecksContrastAndStoresOnlyOnSave) {
  showPage();
  CustomColorsEditor& editor = *page->editor();
  // These are the editor's default colours, as nothing has been stored in this test.
  EXPECT_EQ(contrastTexts(), (std::vector<std::string>{"Text on card  14.7:1", "Secondary text on card  8.1:1",
                                                       "Card on page  1.2:1"}));
  testing::saveScreenshot(*window, "appearance-page");

  pickHex(editor.pageRow()->colorButton(), "#FFFFFF");
  pickHex(editor.cardRow()->colorButton(), "#F5F5F5");
  EXPECT_EQ(editor.cardRow()->hexText(), "#F5F5F5");
  // The ratio of #FFFFFF to #F5F5F5 is about 1.09. It is shown rounded as 1.1 and still fails the
  // recommended 1.1, so the verdict must come from the unrounded value.
  EXPECT_EQ(contrastTexts().back(), "Card on page  1.1:1 | hard to read — 1.1 recommended");
  EXPECT_FALSE(editor.contrastRows()[0]->isPassing()) << "light text on a white card";

  // Reset only brings back the editor's defaults; nothing is written.
  const AppSettings before = SettingsStore{}.loadAppSettings();
  // Both colours picked above are unsaved at this point, so the stored settings must equal those
  // read just before the click.
  QTest::mouseClick(editor.resetButton(), Qt::LeftButton);
  EXPECT_EQ(editor.pageRow()->hexText(), "#0A0A0A");
  EXPECT_EQ(SettingsStore{}.loadAppSettings().customColors(), before.customColors());
  EXPECT_EQ(SettingsStore{}.loadAppSettings().themeId(), before.themeId());

  pickHex(editor.pageRow()->colorButton(), "#FAF7F0");
  pickHex(editor.cardRow()->colorButton(), "#FFFFFF");
  pickHex(editor.textRow()->colorButton(), "#202020");
  QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  const AppSettings saved = SettingsStore{}.loadAppSettings();
  EXPECT_EQ(saved.themeId(), "eigenes");
  // No step sets the brightness on its own; saving this light set of colours has to store it as
  // not dark.
  EXPECT_FALSE(saved.isDark());
  EXPECT_EQ(selectedTile(), "eigenes");
  // The open window takes the new colours at once.
  EXPECT_EQ(paletteOf().preset.page, QColor(0xFA, 0xF7, 0xF0));
  // Reads a painted pixel near the bottom right corner, which shows that the new page colour
  // reached the screen and not just the palette.
  EXPECT_EQ(window->grab().toImage().pixelColor(window->width() - 4, window->height() - 4), QColor(0xFA, 0xF7, 0xF0));
  testing::saveScreenshot(*window, "appearance-page-custom-light");

  // A later change of the stored colours leaves the editor's own colours alone.
  container.notifier(appSettingsProvider)
      .saveCustomColors(QColor(0x10, 0x10, 0x10), QColor(0x30, 0x30, 0x30), QColor(0xEE, 0xEE, 0xEE));
  // Otherwise a change from elsewhere would overwrite colours the user is still editing; the field
  // keeps the picked value instead of #101010.
  EXPECT_EQ(editor.pageRow()->hexText(), "#FAF7F0");
}

TEST_F(AppearancePageTest, AnAccentFromTheColorButtonThatEqualsASwatchSelectsIt) {
  showPage();
  const QList<AccentSwatch*>& swatches = page->accentSwatches();
  EXPECT_TRUE(swatches[0]->isSelected());
  QTest::mouseClick(swatches[4], Qt::LeftButton);
  // Read right after the click without processing events, so the accent has to be stored within
  // the click itself.
  EXPECT_EQ(SettingsStore{}.loadAppSettings().accentColor(), 0xFFEF4444);
  EXPECT_TRUE(swatches[4]->isSelected());
  EXPECT_FALSE(swatches[0]->isSelected());

  // The picker's second palette colour is the blue of the second swatch; it is stored as ARGB,
  // not as the palette number the picker answers with.
  QTest::mouseClick(page->accentButton(), Qt::LeftButton);
  ColorPicker* picker = page->accentButton()->popup()->picker();
  QTest::mouseClick(picker->paletteSwatches()[1], Qt::LeftButton);
  // The choice closes the popup, and the picker belongs to it, so the picker pointer must not be
  // used after this.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->accentButton()->popup() == nullptr; }));
  EXPECT_EQ(SettingsStore{}.loadAppSettings().accentColor(), 0xFF3B82F6);
  EXPECT_TRUE(swatches[1]->isSelected());
  EXPECT_FALSE(swatches[4]->isSelected());
  EXPECT_EQ(page->accentButton()->value(), 0xFF3B82F6);

  // This colour matches no swatch, so the earlier selection has to go and none may take its place.
  pickHex(page->accentButton(), "#123456");
  for (AccentSwatch* swatch : swatches) EXPECT_FALSE(swatch->isSelected());
}

}  // namespace
}  // namespace velmora

/*
 * Builds the appearance settings once and then keeps them in step with the stored settings. A
 * tile, a swatch or the accent button writes its choice through the settings notifier, and the
 * subscription answers a change with rebuild(). That method replaces the theme tiles, but updates
 * the swatches, the accent button and the editor's accent in place.
 */
#include "app/account/settings/appearance/views/appearance_settings_page.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/settings/app_settings_notifier.h"
#include "app/account/settings/appearance/contrast_ratio.h"
#include "app/account/settings/appearance/views/accent_swatch.h"
#include "app/account/settings/appearance/views/custom_colors_editor.h"
#include "app/account/settings/appearance/views/theme_tile.h"
#include "app/ui/settings/views/settings_page.h"
#include "app/ui/settings/views/settings_section_block.h"
#include "app/theme/color_rules.h"
#include "app/theme/theme_palette.h"
#include "app/ui/widgets/color_button.h"
#include "app/ui/widgets/flow_row.h"
#include "app/ui/widgets/focus_order.h"

namespace velmora {
namespace {
constexpr int kThemeTileGap = 12;
constexpr int kAccentGap = 10;
constexpr qreal kAccentButtonSize = 28;
}  // namespace

AppearanceSettingsPage::AppearanceSettingsPage(StateContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  const AppSettings& settings = container.read(appSettingsProvider);
  tiles_ = new FlowRow(kThemeTileGap);
  setArrowKeyGroup(tiles_, Qt::Horizontal);

  auto* accents = new FlowRow(kAccentGap);
  setArrowKeyGroup(accents, Qt::Horizontal);
  for (QRgb choice : accentChoices) {
    // Made unselected; the rebuild() at the end of the constructor marks the stored accent.
    auto* swatch = new AccentSwatch(choice, false);
    connect(swatch, &AccentSwatch::clicked, this,
            [this, choice] { container_.notifier(appSettingsProvider).setAccentColor(choice); });
    swatches_.append(swatch);
    accents->addItem(swatch);
  }
  accentButton_ = new ColorButton(container, settings.accentColor(), std::nullopt, kAccentButtonSize);
  // The picker may answer with a palette number; the accent is always stored as ARGB.
  connect(accentButton_, &ColorButton::selected, this, [this](std::int64_t value) {
    container_.notifier(appSettingsProvider).setAccentColor(argbOf(colorForIndex(value)));
  });
  accents->addItem(accentButton_);

  editor_ = new CustomColorsEditor(container, settings.customColors(), colorFromArgb(settings.accentColor()));

  page_ = new SettingsPage(
      QStringLiteral("Appearance"), QStringLiteral("How Velmora looks on this computer."), {},
      {new SettingsSectionBlock({.title = QStringLiteral("Theme")}, tiles_),
       new SettingsSectionBlock(
           {.title = QStringLiteral("Accent color"),
            .description = QStringLiteral("Used for selection, active tabs and buttons.")},
           accents),
       new SettingsSectionBlock({.title = QStringLiteral("Custom"), .badge = QStringLiteral("BETA")}, editor_)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page_);

  // Comes after all widgets are made, because rebuild() uses the tiles, the swatches, the accent
  // button and the editor.
  rebuild();
  settingsSubscription_ = container.listen(appSettingsProvider, [this](const AppSettings&) { rebuild(); });
}

// The cast is unchecked, so it holds only while rebuild() puts nothing but ThemeTile objects into
// the row.
QList<ThemeTile*> AppearanceSettingsPage::themeTiles() const {
  QList<ThemeTile*> tiles;
  for (QWidget* item : tiles_->items()) tiles.append(static_cast<ThemeTile*>(item));
  return tiles;
}

void AppearanceSettingsPage::rebuild() {
  const AppSettings& settings = container_.read(appSettingsProvider);
  const std::optional<ThemePreset> custom = parseCustomPalette(settings.customColors());
  // Both parts are needed: readable custom colours alone just add a tile, and the custom palette
  // becomes current once its id is chosen too. An unset theme id compares unequal.
  const bool customChosen = custom && settings.themeId() == std::string(kCustomPresetId);
  // Custom colours that no longer read back fall back to the built-in preset of the dark flag.
  const ThemePreset& current = customChosen ? *custom : presetPalette(settings.themeId(), settings.isDark());

  // The tiles are made anew: the keys on one (Space just picked it) go on to its successor, or
  // they would fall back to the start of the dialog.
  qsizetype focusedTile = -1;
  // The position is taken before the row is cleared, as it is all that carries the focus over; -1
  // means that no tile had it.
  const QList<QWidget*> oldTiles = tiles_->items();
  for (qsizetype i = 0; i < oldTiles.size(); ++i) {
    if (oldTiles[i]->hasFocus()) focusedTile = i;
  }
  tiles_->clearItems();
  std::vector<ThemePreset> shown = builtInPresets();
  if (custom) shown.push_back(*custom);
  for (const ThemePreset& preset : shown) {
    auto* tile = new ThemeTile(preset, preset == current);
    // The preset is captured by value, because the list it comes from ends with this method.
    connect(tile, &ThemeTile::tapped, this,
            [this, preset] { container_.notifier(appSettingsProvider).setTheme(preset); });
    tiles_->addItem(tile);
  }
  // After this turn: the new tile shows only then, and the old one goes only then.
  if (focusedTile >= 0 && focusedTile < tiles_->items().size()) {
    QTimer::singleShot(0, tiles_->items()[focusedTile], [tile = QPointer<QWidget>(tiles_->items()[focusedTile])] {
      if (tile) tile->setFocus(Qt::OtherFocusReason);
    });
  }

  // QRgb is unsigned, so widening keeps the value positive: 0xFF8B5CF6 becomes 4287323382. An
  // accent outside the offered choices leaves every swatch unselected.
  for (AccentSwatch* swatch : swatches_) swatch->setSelected(settings.accentColor() == static_cast<std::int64_t>(swatch->color()));
  accentButton_->setValue(settings.accentColor());
  editor_->setAccent(colorFromArgb(settings.accentColor()));
}

}  // namespace velmora

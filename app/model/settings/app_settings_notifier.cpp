/*
 * Changes the app settings held as the notifier's state. Each setter copies the current record
 * with some fields replaced and hands it to save, the one place that touches storage and state.
 * Shortcut overrides are edited on a copy of the map, so the published record stays intact until
 * save succeeds.
 */
#include "app/model/settings/app_settings_notifier.h"

#include <QColor>
#include <utility>

#include "app/model/shortcuts/shortcut_registry.h"

namespace velmora {
namespace {

// The map passed in is the complete new set, not a change to merge; resetAllShortcuts relies on
// this.
AppSettings withOverrides(const AppSettings& settings, TextMap overrides) {
  return settings.copyWith({.shortcutOverrides = std::move(overrides)});
}

}  // namespace

// The base class is initialised before storage_, so the settings are loaded before the pointer is
// moved away.
AppSettingsNotifier::AppSettingsNotifier(std::shared_ptr<AppSettingsStorage> storage)
    : Notifier<AppSettings>(storage->loadAppSettings()), storage_(std::move(storage)) {}

void AppSettingsNotifier::setTheme(const ThemePreset& preset) {
  save(state().copyWith({.isDark = preset.isDark, .themeId = preset.id.toStdString()}));
}

void AppSettingsNotifier::setAccentColor(std::int64_t argb) {
  save(state().copyWith({.accentColor = argb}));
}

void AppSettingsNotifier::saveCustomColors(const QColor& page, const QColor& card, const QColor& text) {
  save(state().copyWith({.isDark = buildCustomPalette(page, card, text).isDark,
                         .themeId = std::string(kCustomPresetId),
                         .customColors = customColorsText(page, card, text)}));
}

void AppSettingsNotifier::setShortcut(const std::string& id, const ShortcutBinding& binding) {
  TextMap overrides = state().shortcutOverrides();
  const ShortcutDefinition* definition = shortcutById(id);
  // An id outside the registry has no default, so its binding is always stored.
  if (definition != nullptr && bindingEquals(binding, definition->defaultBinding)) {
    // Erasing an absent id does no harm, but the save below still runs, unlike in resetShortcut.
    overrides.erase(id);
  } else {
    overrides[id] = encodeBinding(binding);
  }
  save(withOverrides(state(), std::move(overrides)));
}

void AppSettingsNotifier::resetShortcut(const std::string& id) {
  TextMap overrides = state().shortcutOverrides();
  if (overrides.erase(id) == 0) return;
  save(withOverrides(state(), std::move(overrides)));
}

void AppSettingsNotifier::resetAllShortcuts() { save(withOverrides(state(), {})); }

void AppSettingsNotifier::save(AppSettings next) {
  storage_->saveAppSettings(next);
  setState(std::move(next));
}

}  // namespace velmora

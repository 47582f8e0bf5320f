/*
 * Keeps the app settings as a single record under one fixed key. Loading falls back to default
 * settings, while saving lets a failed write reach the caller.
 */
#include "app/data/repositories/settings_store.h"

#include <optional>
#include <string_view>

#include "app/data/repositories/box_accessors.h"

namespace velmora {
namespace {

constexpr std::string_view kAppSettingsKey = "app_settings";

}  // namespace

AppSettings SettingsStore::loadAppSettings() const noexcept {
  try {
    if (const std::optional<RecordBox<AppSettings>> box = settingsBox()) {
      if (std::optional<AppSettings> stored = box->get(kAppSettingsKey)) return *stored;
    }
  } catch (...) {  // the defaults stand for anything that cannot be read
  }
  return AppSettings();
}

// When settingsBox gives no box, nothing is written and no error is raised.
void SettingsStore::saveAppSettings(const AppSettings& settings) const {
  if (const std::optional<RecordBox<AppSettings>> box = settingsBox()) box->put(kAppSettingsKey, settings);
}

}  // namespace velmora

#pragma once

#include "app/data/records/app_settings.h"

namespace velmora {

// The app settings of the open profile: the record under "app_settings" in the box settings.
// A token like StoreHandle: it keeps nothing and looks the box up at each call.
class SettingsStore {
 public:
  // The stored record, else a new AppSettings with its defaults: also while no profile is
  // open and when the stored value cannot be read. Never fails.
  AppSettings loadAppSettings() const noexcept;
  // Returns once the record is written; raises a failing write. Nothing happens while the box
  // settings is not open.
  void saveAppSettings(const AppSettings& settings) const;
};

}  // namespace velmora

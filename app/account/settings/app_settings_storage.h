#pragma once

#include <memory>

#include "app/data/records/app_settings.h"
#include "app/core/state_container.h"

namespace velmora {

// Where the app settings of the open profile are kept: the record under "app_settings" in the
// box "settings". The profile storage implements it; before any profile is open nothing is
// stored and the defaults are read.
class AppSettingsStorage {
 public:
  virtual ~AppSettingsStorage() = default;
  // The stored record, or a new AppSettings with its defaults; never fails.
  virtual AppSettings loadAppSettings() = 0;
  // Writes the whole record and returns when it is written; throws when the write fails.
  virtual void saveAppSettings(const AppSettings& settings) = 0;
};

// No profile open: reads the defaults and stores nothing.
class NoProfileSettingsStorage final : public AppSettingsStorage {
 public:
  AppSettings loadAppSettings() override { return AppSettings{}; }
  void saveAppSettings(const AppSettings&) override {}
};

// The storage of the current profile. The profile storage replaces this recipe with one that
// watches the storage generation, so that every profile open gives a new settings holder.
inline const Provider<std::shared_ptr<AppSettingsStorage>> appSettingsStorageProvider{
    [](Ref&) -> std::shared_ptr<AppSettingsStorage> {
      return std::make_shared<NoProfileSettingsStorage>();
    }};

}  // namespace velmora

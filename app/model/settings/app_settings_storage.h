#pragma once

#include <memory>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/records/app_settings.h"
#include "app/data/repositories/settings_store.h"

namespace velmora {

// Where the app settings of the open profile are kept: the record under "app_settings" in the
// box "settings". Before any profile is open nothing is stored and the defaults are read.
class AppSettingsStorage {
 public:
  virtual ~AppSettingsStorage() = default;
  // The stored record, or a new AppSettings with its defaults; never fails.
  virtual AppSettings loadAppSettings() = 0;
  // Writes the whole record and returns when it is written; throws when the write fails.
  virtual void saveAppSettings(const AppSettings& settings) = 0;
};

// The settings store of the current storage generation: the defaults, and nothing stored,
// while no profile is open.
class ProfileSettingsStorage final : public AppSettingsStorage {
 public:
  explicit ProfileSettingsStorage(SettingsStore store) : store_(store) {}
  AppSettings loadAppSettings() override { return store_.loadAppSettings(); }
  void saveAppSettings(const AppSettings& settings) override { store_.saveAppSettings(settings); }

 private:
  SettingsStore store_;
};

// A new storage, and with it a new settings holder, for every profile open.
inline const Provider<std::shared_ptr<AppSettingsStorage>> appSettingsStorageProvider{
    [](Ref& ref) -> std::shared_ptr<AppSettingsStorage> {
      return std::make_shared<ProfileSettingsStorage>(ref.watch(settingsStoreProvider));
    }};

}  // namespace velmora

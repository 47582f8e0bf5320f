#pragma once

#include <memory>
#include <optional>

#include "app/data/providers/auth_state.h"
#include "app/core/state_container.h"
#include "app/data/accounts/account_store.h"
#include "app/data/providers/current_space_notifier.h"
#include "app/data/providers/initial_values.h"
#include "app/data/records/account.h"
#include "app/data/repositories/settings_store.h"
#include "app/data/repositories/store_handle.h"

namespace velmora {

// Raised by one after each profile open: everything built on the boxes is built again.
inline const StateProvider<int> storageGenerationProvider{initialZero};

inline const Provider<StoreHandle> storeHandleProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  return StoreHandle{};
}};

inline const NotifierProvider<CurrentSpaceNotifier> currentSpaceIdProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  return std::make_unique<CurrentSpaceNotifier>(CurrentSpaceNotifier::loadCurrentSpaceId());
}};

inline const Provider<SettingsStore> settingsStoreProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  return SettingsStore{};
}};

// The session and account files of the data folder; they outlive every profile.
inline const Provider<AccountStore> accountStoreProvider{[](Ref&) { return AccountStore(); }};

// The account of the sign-in state, or none.
inline const Provider<std::optional<Account>> currentAccountProvider{
    [](Ref& ref) { return ref.watch(authStateProvider).account; }};

}  // namespace velmora

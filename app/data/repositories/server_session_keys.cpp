#include "app/data/repositories/server_session_keys.h"

#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"

namespace velmora {

void deleteServerSessionKeys(store::Box& uiState) {
  uiState.deleteKeys({store::Key(kSyncTokenKey), store::Key(kSyncAccountNameKey), store::Key(kSyncAccountEmailKey)});
  uiState.compact();
}

}  // namespace velmora

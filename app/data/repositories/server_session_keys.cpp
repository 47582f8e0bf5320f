#include "app/data/repositories/server_session_keys.h"

#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/data/store/cask_error.h"

namespace velmora {

void deleteServerSessionKeys(store::Box& uiState) {
  uiState.deleteKeys({store::Key(kSyncTokenKey), store::Key(kSyncAccountNameKey), store::Key(kSyncAccountEmailKey)});
  // The token's frames must leave the file itself: a compaction already under way may have
  // copied them as live, so it is finished first and a fresh one rewrites the file now.
  try {
    uiState.settleCompaction();
    uiState.compact();
    uiState.settleCompaction();
  } catch (const store::CaskError&) {
    // The keys are deleted all the same; the file is compacted on a later write.
  }
}

}  // namespace velmora

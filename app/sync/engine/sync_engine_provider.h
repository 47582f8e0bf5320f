#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/sync/engine/sync_engine.h"

namespace velmora {

// The engine of one storage generation. Exchanges keep the engine alive while they wait; the
// handle disposes it with its generation, so an answer that arrives after a profile switch is
// not written into the boxes of the next profile.
class SyncEngineHandle {
 public:
  explicit SyncEngineHandle(std::shared_ptr<SyncEngine> engine) : engine_(std::move(engine)) {}
  SyncEngineHandle(SyncEngineHandle&& other) noexcept : engine_(std::move(other.engine_)) {}
  SyncEngineHandle& operator=(SyncEngineHandle&&) = delete;
  ~SyncEngineHandle() {
    if (engine_) engine_->dispose();
  }

  SyncEngine& operator*() const { return *engine_; }
  SyncEngine* operator->() const { return engine_.get(); }

 private:
  std::shared_ptr<SyncEngine> engine_;
};

// True while the spaces box holds the local space with that remote id.
bool spaceHasRemoteId(const std::string& spaceId, const std::string& remoteId);

inline const Provider<SyncEngineHandle> syncEngineProvider{[](Ref& ref) {
  return SyncEngineHandle(
      std::make_shared<SyncEngine>(ref.watch(storeHandleProvider), SyncEngine::Clock{}, &spaceHasRemoteId));
}};

}  // namespace velmora

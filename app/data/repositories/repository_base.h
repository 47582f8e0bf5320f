#pragma once

#include <string>

#include "app/core/uuid_generator.h"
#include "app/data/repositories/store_handle.h"

namespace velmora {

// What every repository keeps: its generation's handle and the shared id generator. No box:
// every operation looks its box up by name when it runs, so a repository of an older
// generation reaches the boxes that are open now.
class RepositoryBase {
 public:
  RepositoryBase(StoreHandle handle, const UuidGenerator& ids) : handle_(handle), ids_(&ids) {}

  const StoreHandle& handle() const { return handle_; }

 protected:
  std::string newId() const { return ids_->newUuidV4(); }

 private:
  StoreHandle handle_;
  const UuidGenerator* ids_;
};

}  // namespace velmora

#pragma once

#include "app/data/records/event.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The events of the box "events"; the week plan adds its own operations.
class EventRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  void saveEvent(const Event& event) const;
};

}  // namespace velmora

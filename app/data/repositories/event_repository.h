#pragma once

#include <string>
#include <vector>

#include "app/data/records/event.h"
#include "app/data/repositories/record_box.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The events of the box "events"; the week plan adds its own operations.
class EventRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  // The box itself, for what its list holder reads by key or lists; the holder goes no other way.
  RecordBox<Event> box() const;

  void saveEvent(const Event& event) const;
  // Every event of every space, in the order in which the box yields them.
  std::vector<Event> loadAllEvents() const;
  void deleteEventRecord(const std::string& id) const;
  std::string newEventId() const { return newId(); }
};

}  // namespace velmora

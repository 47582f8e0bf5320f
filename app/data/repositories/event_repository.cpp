/*
 * Passes each call straight to the events box, where RecordBox takes the deletion notes for sync
 * before it writes or removes a record.
 */
#include "app/data/repositories/event_repository.h"

#include "app/data/repositories/box_accessors.h"

namespace velmora {

RecordBox<Event> EventRepository::box() const { return eventsBox(); }

void EventRepository::saveEvent(const Event& event) const { eventsBox().put(event); }

std::vector<Event> EventRepository::loadAllEvents() const { return eventsBox().values(); }

void EventRepository::deleteEventRecord(const std::string& id) const { eventsBox().remove(id); }

}  // namespace velmora

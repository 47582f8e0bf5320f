#include "app/data/repositories/event_repository.h"

#include "app/data/repositories/box_accessors.h"

namespace velmora {

void EventRepository::saveEvent(const Event& event) const { eventsBox().put(event); }

}  // namespace velmora

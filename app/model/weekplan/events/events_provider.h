#pragma once

#include <memory>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/model/weekplan/events/events_notifier.h"

namespace velmora {

// A new holder for every space and every profile opening; it loads its list at once.
inline const NotifierProvider<EventsNotifier> eventsProvider{[](Ref& ref) {
  ref.watch(currentSpaceIdProvider);
  auto events =
      std::make_unique<EventsNotifier>(ref.watch(eventRepositoryProvider), ref.container());
  events->reloadEvents();
  return events;
}};

}  // namespace velmora

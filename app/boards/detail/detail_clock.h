#pragma once

#include <functional>

#include "app/core/state_container.h"
#include "app/data/records/date_time.h"

namespace velmora {

// The time the task detail reads for "today", overdue deadlines and new comments; tests set it
// by overriding the provider.
using DetailClock = std::function<DateTime()>;

inline const Provider<DetailClock> detailClockProvider{[](Ref&) { return DetailClock(&DateTime::now); }};

inline DateTime detailNow(StateContainer& container) { return container.read(detailClockProvider)(); }

}  // namespace velmora

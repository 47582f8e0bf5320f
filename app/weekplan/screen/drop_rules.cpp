/*
 * Turns the height of a drop into positions within a day column. computeDropIndex counts the tiles
 * above the drop, untimedDropIndex turns that count into a place in the manual order, and
 * dropSlotIndex into the slot where the gap opens. Dragged events are left out of the count, and
 * the arithmetic relies on pinned and timed events being listed before the untimed ones.
 */
#include "app/weekplan/screen/drop_rules.h"

#include <algorithm>

#include "app/model/weekplan/calendar/day_order.h"

namespace velmora {

namespace {
std::vector<Event> eventsNotDragged(const std::vector<Event>& events, const std::set<std::string>& dragged) {
  std::vector<Event> others;
  for (const Event& event : events) {
    if (!dragged.contains(event.id())) others.push_back(event);
  }
  return others;
}

// The events before the manual order: pinned or timed ones.
int countListedBeforeUntimed(const std::vector<Event>& others) {
  return static_cast<int>(std::count_if(others.begin(), others.end(), [](const Event& event) {
    return event.isPinned() || event.startTime().has_value();
  }));
}
}  // namespace

int computeDropIndex(const std::vector<DropProbe>& probes, double feedbackTop) {
  const double limit = feedbackTop + 20;
  double openGaps = 0;
  int above = 0;
  for (const DropProbe& probe : probes) {
    // The gap in front of a tile is added before that tile is tested, so an open gap does not
    // shift the result. With a 40 px gap, a centre at 300 is judged as 260 and lies above a drop
    // at 250, whose limit is 270.
    openGaps += probe.gapHeight;
    if (probe.tileCentreY && *probe.tileCentreY - openGaps < limit) ++above;
  }
  return above;
}

int untimedDropIndex(const std::vector<Event>& columnEvents, const std::set<std::string>& dragged,
                     std::optional<int> dropIndex) {
  const std::vector<Event> others = eventsNotDragged(columnEvents, dragged);
  const int untimed = static_cast<int>(orderUntimedEvents(others).size());
  const int before = countListedBeforeUntimed(others);
  // No drop index means the end of the column. With 2 timed and 3 untimed events, index 4 gives 2,
  // index 1 gives -1 and is raised to 0, and none gives 3.
  const int index = dropIndex.value_or(static_cast<int>(others.size())) - before;
  return std::clamp(index, 0, untimed);
}

int dropSlotIndex(const std::vector<Event>& columnEvents, const Event& draggedEvent,
                  const std::set<std::string>& dragged, std::optional<int> dropIndex) {
  std::vector<Event> others = eventsNotDragged(columnEvents, dragged);
  if (dragged.size() == 1 && (draggedEvent.isPinned() || draggedEvent.startTime())) {
    others.push_back(draggedEvent);
    const std::vector<Event> listed = orderDayEvents(others);
    const auto at = std::find_if(listed.begin(), listed.end(),
                                 [&](const Event& event) { return event.id() == draggedEvent.id(); });
    return static_cast<int>(at - listed.begin());
  }
  return countListedBeforeUntimed(others) + untimedDropIndex(columnEvents, dragged, dropIndex);
}

std::vector<std::string> draggedIdsFor(const std::vector<std::string>& draggedIds, const Event& carried) {
  if (!draggedIds.empty()) return draggedIds;
  return {carried.id()};
}

}  // namespace velmora

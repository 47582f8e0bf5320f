#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/data/records/event.h"

namespace velmora {

// What the drop index needs of one not-dragged event of a column, in day order: the height of
// the gap in front of its tile (0 when closed or not laid out) and the screen y of the tile's
// centre (none when the tile is not laid out).
struct DropProbe {
  double gapHeight = 0;
  std::optional<double> tileCentreY;
};

// The number of tiles that lie above a drop whose feedback's top edge is at `feedbackTop`: a
// tile counts while its centre, with the open gaps above it taken away, is less than 20 px
// below that edge.
int computeDropIndex(const std::vector<DropProbe>& probes, double feedbackTop);

// The drop index as a position among the column's untimed, unpinned events that are not
// dragged (the pinned and timed ones are listed first and do not take part in the manual order).
int untimedDropIndex(const std::vector<Event>& columnEvents, const std::set<std::string>& dragged,
                     std::optional<int> dropIndex);

// Where the gap stands among the shown tiles: a single timed or pinned event is listed by its
// time, so the gap shows where it will land rather than under the pointer.
int dropSlotIndex(const std::vector<Event>& columnEvents, const Event& draggedEvent,
                  const std::set<std::string>& dragged, std::optional<int> dropIndex);

// The ids a drag moves: the dragged ids when the tile published them, else the carried event.
std::vector<std::string> draggedIdsFor(const std::vector<std::string>& draggedIds, const Event& carried);

}  // namespace velmora

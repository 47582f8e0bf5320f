/*
 * Judges a pointer's age, with exactly 10,000 ms already stale, and clamps its scale: zoom 0.25
 * gives 0.6.
 */
#include "app/ui/presence/views/peer_cursor_rules.h"

#include <algorithm>

namespace velmora {

bool isPeerCursorFresh(const DateTime& seenAt, const DateTime& now) {
  return now.millisecondsSinceEpoch() - seenAt.millisecondsSinceEpoch() < kPeerCursorFreshMs;
}

qreal peerCursorScale(qreal zoom) { return std::clamp<qreal>(zoom, 0.6, 1.6); }

}  // namespace velmora

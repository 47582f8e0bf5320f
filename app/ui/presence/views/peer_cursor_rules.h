#pragma once

#include <QtGlobal>

#include "app/data/records/date_time.h"

namespace velmora {

// A member's pointer counts as live while their last message is younger than this.
inline constexpr qint64 kPeerCursorFreshMs = 10'000;

// Whether a pointer last seen at `seenAt` is still live at `now`.
bool isPeerCursorFresh(const DateTime& seenAt, const DateTime& now);

// The drawn size of members' pointers for a host zoom: they follow the zoom a little, but stay
// readable far out and do not cover the content far in.
qreal peerCursorScale(qreal zoom);

}  // namespace velmora

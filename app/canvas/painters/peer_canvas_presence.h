#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/canvas/painters/connections_painter.h"
#include "app/canvas/painters/peer_selection_painter.h"
#include "app/data/records/space.h"
#include "app/model/presence/presence_state.h"

namespace velmora {

// What other members do on one brainstorm of the active space, for the painters. All empty
// without an active space or in the personal space, whatever presence data exists.

// Their marquees, in the order of the peers on the brainstorm, each in the member's colour.
std::vector<PeerMarquee> peerMarquees(const std::optional<Space>& space, const PresenceState& presence,
                                      const std::string& brainstormId);
// Node id → whether a member drags it; a later peer overwrites an earlier one.
std::map<std::string, bool> peerSelections(const std::optional<Space>& space, const PresenceState& presence,
                                           const std::string& brainstormId);
// The connections they are drawing, each in the member's colour.
std::vector<PeerLinkDraft> peerLinkDrafts(const std::optional<Space>& space, const PresenceState& presence,
                                          const std::string& brainstormId);

}  // namespace velmora

/*
 * Translates activities to wire names and back, with the switch as the single source of names.
 */
#include "app/model/presence/peer_activity.h"

namespace velmora {

const char* peerActivityName(PeerActivity activity) {
  switch (activity) {
    case PeerActivity::selected: return "selected";
    case PeerActivity::dragging: return "dragging";
    case PeerActivity::editing: return "editing";
  }
  return "selected";
}

std::optional<PeerActivity> peerActivityNamed(std::string_view name) {
  // A new activity must join this list as well as the switch, or its name would be sent but read
  // back as none.
  for (const PeerActivity activity : {PeerActivity::selected, PeerActivity::dragging, PeerActivity::editing}) {
    if (name == peerActivityName(activity)) return activity;
  }
  return std::nullopt;
}

}  // namespace velmora

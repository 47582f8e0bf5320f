/*
 * Looks up in the presence state who is working on a card: it walks the peers on the board and
 * stops at the first whose active items hold the task.
 */
#include "app/boards/peer_on_card.h"

#include <algorithm>

#include "app/model/colours/member_color.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/presence/presence_provider.h"

namespace velmora {

std::optional<QColor> peerOnCard(StateContainer& container, const std::optional<std::string>& boardId,
                                 const std::string& taskId) {
  const std::optional<Space>& space = container.read(activeSpaceProvider);
  // Presence is looked up by remote id, so a space without one has no peers to search.
  if (!space || space->isPersonal() || !space->remoteId()) return std::nullopt;
  for (const PeerPresence& peer : peersOnDocument(container.read(presenceProvider), *space->remoteId(), boardId)) {
    const std::vector<std::string>& items = peer.activeItemIds;
    if (std::find(items.begin(), items.end(), taskId) != items.end()) return memberColor(*space, peer.userId);
  }
  return std::nullopt;
}

}  // namespace velmora

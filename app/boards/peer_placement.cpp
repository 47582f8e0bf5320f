/*
 * Finds where a peer's dragged card would land by joining two parts of the presence state: the
 * peers' active items and the space's drafts, which are keyed by item id.
 */
#include "app/boards/peer_placement.h"

#include "app/model/colours/member_color.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/presence/presence_provider.h"

namespace velmora {

std::optional<PeerPlacement> peerPlacementInColumn(StateContainer& container, const std::string& boardId,
                                                   const std::string& columnId, std::int64_t cardCount) {
  const std::optional<Space>& space = container.read(activeSpaceProvider);
  if (!space || space->isPersonal() || !space->remoteId()) return std::nullopt;
  const PresenceState& presence = container.read(presenceProvider);
  const auto found = presence.spaces.find(*space->remoteId());
  // Without drafts no item can match, so the walk over the peers is spared.
  if (found == presence.spaces.end() || found->second.itemDrafts.empty()) return std::nullopt;
  const auto& drafts = found->second.itemDrafts;
  for (const PeerPresence& peer : peersOnDocument(presence, *space->remoteId(), boardId)) {
    for (const std::string& itemId : peer.activeItemIds) {
      const auto draft = drafts.find(itemId);
      if (draft == drafts.end() || draft->second.columnId != columnId) continue;
      // Only a missing index is replaced: with 5 cards it becomes 5, one past the last index 4,
      // while a stored 0 stays 0.
      return PeerPlacement{memberColor(*space, peer.userId), draft->second.index.value_or(cardCount)};
    }
  }
  return std::nullopt;
}

}  // namespace velmora

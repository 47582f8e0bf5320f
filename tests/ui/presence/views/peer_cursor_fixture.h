/*
 * Prepares a profile with the bundled theme for tests that show peers' cursors, and offers helpers
 * to fill it. A test calls joinTeam so that the current space carries the remote id kRemote, the
 * same id under which feedPeers hands its peers to the presence holder.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/records/space.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/presence/presence_provider.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/linked_container.h"

namespace velmora::testing {

// A real profile whose team space "team" (remote id "r1") has Ada and Grace as members; peers
// come in through the presence holder as the live connection hands them over.
class PeerCursorProfileTest : public ProfileTest {
 protected:
  // Shared by joinTeam and feedPeers; with different ids the fed peers would not belong to the
  // joined space.
  static constexpr const char* kRemote = "r1";

  void SetUp() override {
    ProfileTest::SetUp();
    useBundledTheme();
  }

  static SpaceMember peerMember(std::string id, std::string name) {
    return SpaceMember({.id = std::move(id), .name = std::move(name), .email = "", .role = "editor",
                        .pending = false, .avatar = std::nullopt});
  }
  void joinTeam() {
    spacesBox().put(Space({.id = "team", .name = "Team", .isPersonal = false, .createdAt = DateTime(),
                           .members = {peerMember("u-ada", "Ada Lovelace"), peerMember("u-grace", "Grace Hopper")},
                           .remoteId = std::string(kRemote)}));
    // Selected only after the put, so the id already names a stored space.
    container.notifier(currentSpaceIdProvider).selectSpace("team");
  }

  // Without a cursor the peer is present but points nowhere. The default time is taken anew on
  // each call, so such a peer counts as just seen.
  static PeerPresence peerAt(std::int64_t clientId, std::string userId, std::string name, std::string docId,
                             std::optional<PresencePoint> cursor, DateTime seenAt = DateTime::now()) {
    PeerPresence peer{.userId = std::move(userId), .name = std::move(name), .docId = std::move(docId)};
    peer.cursor = cursor;
    peer.seenAt = seenAt;
    peer.clientId = clientId;
    return peer;
  }
  void feedPeers(std::vector<PeerPresence> peers) {
    container.notifier(presenceProvider).applyPeers(kRemote, std::move(peers));
  }

  LinkedContainer container;
};

}  // namespace velmora::testing

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/current_space_notifier.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/presence/presence_provider.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/sync/recording_live_connection.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora::testing {

// The active space as a test sets it, for hosts whose fixtures keep their own spaces.
inline const StateProvider<std::optional<Space>> testActiveSpace{[](Ref&) { return std::optional<Space>(); }};

// Makes the active space follow testActiveSpace; call it before the container reads it.
inline void followTestActiveSpace(StateContainer& container) {
  container.override(activeSpaceProvider, [](Ref& ref) { return ref.watch(testActiveSpace); });
}

inline Space personalTestSpace() {
  return Space(Space::Fields{.id = "personal", .name = "Mine", .isPersonal = true, .colorIndex = 0,
                             .createdAt = DateTime::now(), .members = {}});
}

// Puts the peers into the presence of the team space "r1".
inline void feedPeers(StateContainer& container, std::vector<PeerPresence> peers) {
  PresenceState state;
  state.spaces["r1"].peers = std::move(peers);
  container.notifier(presenceProvider).set(state);
  QApplication::processEvents();
}

// A real profile with the team space "team" (remote id "r1") and a personal space, the team
// space current, and a shown 800 × 600 host window for the presence views.
class PresenceViewsTest : public ProfileTest {
 protected:
  static void SetUpTestSuite() { useBundledTheme(); }

  void SetUp() override {
    ProfileTest::SetUp();
    spacesBox().put(teamSpace("r1"));
    spacesBox().put(personalTestSpace());
    useSpace("team");
    host.resize(800, 600);
  }

  void useSpace(const std::string& id) { container.notifier(currentSpaceIdProvider).selectSpace(id); }
  const Space& team() { return *container.read(activeSpaceProvider); }
  void peers(std::vector<PeerPresence> list) { feedPeers(container, std::move(list)); }
  void showHost() {
    host.show();
    QApplication::processEvents();
  }

  StateContainer container;
  QWidget host;
};

inline PeerPresence peerAt(std::int64_t clientId, std::string userId, std::string name, std::string docId,
                           std::optional<PresencePoint> cursor = std::nullopt) {
  return PeerPresence{.userId = std::move(userId), .name = std::move(name), .docId = std::move(docId),
                      .cursor = cursor, .clientId = clientId};
}

}  // namespace velmora::testing

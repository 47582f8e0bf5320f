/*
 * Replaces the live connection in tests by appending each message to a list for its kind,
 * unfiltered and in call order. Two helpers build a team space and make a space the active one in
 * a container.
 */
#pragma once

#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/records/space.h"
#include "app/sync/live/live_senders.h"

namespace velmora::testing {

// A live connection that keeps what it was asked to send.
class RecordingLiveConnection : public LiveSenders {
 public:
  void sendPresence(const PresenceMessage& message) override { presences.push_back(message); }
  void sendItemDraft(const ItemDraft& draft) override { drafts.push_back(draft); }
  void sendCursor(const CursorMessage& cursor) override { cursors.push_back(cursor); }
  // An empty optional is recorded as an entry of its own, so a test can tell a sent clearing from
  // nothing sent.
  void sendMarquee(const std::optional<PresenceRect>& box) override { marquees.push_back(box); }
  void sendLinkDraft(const std::optional<LinkDraft>& draft) override { linkDrafts.push_back(draft); }

  std::vector<PresenceMessage> presences;
  std::vector<ItemDraft> drafts;
  std::vector<CursorMessage> cursors;
  std::vector<std::optional<PresenceRect>> marquees;
  std::vector<std::optional<LinkDraft>> linkDrafts;
};

inline Space teamSpace(std::string remoteId = "remote-1") {
  return Space(Space::Fields{.id = "team", .name = "Team", .isPersonal = false, .colorIndex = 0,
                             .createdAt = DateTime::now(), .members = {}, .remoteId = std::move(remoteId)});
}

// Makes `space` the active space of a container that has not read it yet.
inline void useActiveSpace(StateContainer& container, std::optional<Space> space) {
  // The space is captured by value, so the provider does not depend on the caller's variable
  // staying alive.
  container.override(activeSpaceProvider, [space](Ref&) { return space; });
}

}  // namespace velmora::testing

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/presence/presence_provider.h"
#include "app/sync/sync_providers.h"
#include "tests/sync/recording_live_connection.h"
#include "tests/canvas/test_node.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/model/library/library_test_records.h"
#include "tests/support/linked_container.h"

namespace velmora::testing {

// The edit right as the test sets it.
inline const StateProvider<bool> testCanEdit{[](Ref&) { return true; }};

// A real profile with the canvas's providers over it; the edit right is the test's, and in a team
// space the live connection records what the screen tells the members.
class CanvasProfileTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    container.override(canEditProvider, [](Ref& ref) { return ref.watch(testCanEdit); });
  }

  static void putBrainstorm(const std::string& id, double order = 0) {
    brainstormsBox().put(testBrainstorm(id, order, std::nullopt, "personal"));
  }
  static MindMapNode putNode(const std::string& id, const std::string& brainstormId, double x, double y,
                             double width = 140, double height = 60) {
    const MindMapNode node = testNodeAt(id, brainstormId, x, y).copyWith({.width = width, .height = height});
    nodesBox().put(node);
    return node;
  }
  static std::optional<MindMapNode> storedNode(const std::string& id) { return nodesBox().get(id); }
  void select(std::optional<std::string> id) { container.notifier(selectedBrainstormIdProvider).set(std::move(id)); }
  void becomeViewer() { container.notifier(testCanEdit).set(false); }

  // Makes the team space "team" (remote id "r1") current, with the recording live connection.
  void joinTeamSpace() {
    spacesBox().put(teamSpace("r1"));
    container.notifier(currentSpaceIdProvider).selectSpace("team");
    container.notifier(syncControllerProvider).setLiveConnection(&connection);
  }

  RecordingLiveConnection connection;
  LinkedContainer container;
};

}  // namespace velmora::testing

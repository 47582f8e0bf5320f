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
#include "app/sync/presence/presence_senders.h"
#include "tests/canvas/test_node.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/library/holders/library_test_records.h"

namespace velmora::testing {

// What the screen tells the other members, kept for the test.
class RecordingPresenceSenders : public PresenceSenders {
 public:
  struct Selection {
    std::vector<std::string> ids;
    std::optional<PeerActivity> activity;
  };
  void publishSelection(const std::vector<std::string>& ids, std::optional<PeerActivity> activity) override {
    selections.push_back({ids, activity});
  }
  void sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect>, double) override {
    cursors.push_back(point);
  }
  void sendItemDraft(const ItemDraft& draft) override { drafts.push_back(draft); }
  void sendMarquee(std::optional<PresenceRect>) override {}
  void sendLinkDraft(std::optional<LinkDraft>) override {}

  std::vector<Selection> selections;
  std::vector<std::optional<PresencePoint>> cursors;
  std::vector<ItemDraft> drafts;
};

// The edit right as the test sets it.
inline const StateProvider<bool> testCanEdit{[](Ref&) { return true; }};

// A real profile with the canvas's providers over it; the edit right and the presence senders
// are the test's.
class CanvasProfileTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    container.override(canEditProvider, [](Ref& ref) { return ref.watch(testCanEdit); });
    container.override(presenceSendersProvider,
                       [this](Ref&) -> std::shared_ptr<PresenceSenders> { return senders; });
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

  std::shared_ptr<RecordingPresenceSenders> senders = std::make_shared<RecordingPresenceSenders>();
  StateContainer container;
};

}  // namespace velmora::testing

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/library/search/search_hit.h"
#include "app/library/search/search_index.h"

namespace velmora {

// A board or brainstorm that was opened.
struct RecentItem {
  std::string id;
  HitKind kind;

  friend bool operator==(const RecentItem&, const RecentItem&) = default;
};

// The recently opened boards and brainstorms of the open profile, newest first, at most 20,
// kept in ui_state under "search.recent".
class RecentItemsNotifier : public Notifier<std::vector<RecentItem>> {
 public:
  RecentItemsNotifier() = default;

  // Puts the item first (once); kinds other than board and brainstorm are ignored, and the
  // item that is first already changes nothing. The list is then written into the ui_state box
  // open now, if any.
  void addRecentItem(HitKind kind, const std::string& id);

  // The stored list; it stays empty without an open ui_state box, without a stored list, or
  // when any part of the stored text cannot be read.
  void loadRecentItems();
};

// A new holder, loaded from the profile, for every storage generation.
inline const NotifierProvider<RecentItemsNotifier> recentItemsProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  auto recent = std::make_unique<RecentItemsNotifier>();
  recent->loadRecentItems();
  return recent;
}};

// The index hits of the newest recent items, at most 5; items whose record is gone or belongs
// to a space that is no longer listed are skipped.
std::vector<SearchHit> recentHits(const std::vector<SearchHit>& index, const std::vector<RecentItem>& items);

inline const Provider<std::vector<SearchHit>> recentHitsProvider{
    [](Ref& ref) { return recentHits(ref.watch(searchIndexProvider), ref.watch(recentItemsProvider)); }};

}  // namespace velmora

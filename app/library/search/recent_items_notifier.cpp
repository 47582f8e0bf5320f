/*
 * Keeps the recent list in memory and mirrors it as JSON text in the ui_state box. Adding an item
 * rebuilds the list, publishes it and then writes it out whole; loading parses that text and
 * publishes the list only if all of it was readable. A separate function resolves the items
 * against the search index to get the hits to show.
 */
#include "app/library/search/recent_items_notifier.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/log_file.h"

namespace velmora {
namespace {

constexpr std::size_t kMaxRecentItems = 20;
constexpr std::size_t kMaxRecentHits = 5;

std::string recentItemsJson(const std::vector<RecentItem>& items) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const RecentItem& item : items) {
    list.push_back({{"kind", std::string(hitKindName(item.kind))}, {"id", item.id}});
  }
  return list.dump();
}

// None when the text is not an array of objects with a text id: one bad entry spoils the list.
std::optional<std::vector<RecentItem>> parseRecentItems(const std::string& text) {
  // With exceptions turned off, broken JSON comes back as a discarded value, which is no array and
  // so ends at the next check.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_array()) return std::nullopt;
  std::vector<RecentItem> items;
  for (const nlohmann::json& entry : parsed) {
    if (!entry.is_object()) return std::nullopt;
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string()) return std::nullopt;
    const auto kind = entry.find("kind");
    // Only "board" is told apart: a missing, non-text or other kind is read as a brainstorm.
    const bool isBoard = kind != entry.end() && kind->is_string() && kind->get<std::string>() == "board";
    items.push_back({id->get<std::string>(), isBoard ? HitKind::board : HitKind::brainstorm});
  }
  return items;
}

}  // namespace

void RecentItemsNotifier::addRecentItem(HitKind kind, const std::string& id) {
  if (kind != HitKind::board && kind != HitKind::brainstorm) return;
  const RecentItem item{id, kind};
  if (!state().empty() && state().front() == item) return;
  // Starting with the new item and skipping its old copy moves it forward: adding C to A, B, C
  // gives C, A, B. With 20 others already listed, the last one drops out.
  std::vector<RecentItem> items{item};
  for (const RecentItem& old : state()) {
    if (items.size() == kMaxRecentItems) break;
    if (!(old == item)) items.push_back(old);
  }
  setState(items);
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
    try {
      uiState->putValue(store::Key(kRecentSearchesKey), store::Value(recentItemsJson(items)));
    } catch (const std::exception& error) {
      // Nobody waits for this write: the list in memory stays right for this run.
      logWarning(std::string("Recent items not stored: ") + error.what());
    }
  }
}

void RecentItemsNotifier::loadRecentItems() {
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return;
  const std::optional<std::string> stored = readText(*uiState, kRecentSearchesKey);
  if (!stored) return;
  if (std::optional<std::vector<RecentItem>> items = parseRecentItems(*stored)) setState(std::move(*items));
}

std::vector<SearchHit> recentHits(const std::vector<SearchHit>& index, const std::vector<RecentItem>& items) {
  std::vector<SearchHit> hits;
  // The order follows items, not the index. An item without a match takes no place, so the five
  // hits may come from further down the list.
  for (const RecentItem& item : items) {
    if (hits.size() == kMaxRecentHits) break;
    const auto hit = std::find_if(index.begin(), index.end(),
                                  [&](const SearchHit& h) { return h.kind == item.kind && h.id == item.id; });
    if (hit != index.end()) hits.push_back(*hit);
  }
  return hits;
}

}  // namespace velmora

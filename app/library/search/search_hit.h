#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The kinds of search hits and recent items, in this order.
enum class HitKind { brainstorm, board, folder, space };

// "brainstorm", "board", "folder" or "space": the name stored in the recent items.
std::string_view hitKindName(HitKind kind);

// One entry of the search index. For a space hit, spaceId is its own id and subtitle its own
// name; memberCount is only set for space hits.
struct SearchHit {
  HitKind kind;
  std::string id;
  std::string name;
  std::string spaceId;
  std::string subtitle;
  std::int64_t memberCount = 0;

  friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

}  // namespace velmora

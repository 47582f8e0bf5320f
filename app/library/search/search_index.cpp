/*
 * Gathers what a user can jump to into one flat list and ranks it against a typed query.
 * buildSearchIndex first maps space ids to names, then turns the records into hits that carry
 * their space's name, with the spaces last. searchHits keeps the hits whose name contains the
 * query, scores them with hitNameRank and kindGroup, sorts them and copies out the best. The index
 * is passed in by the caller, and its order decides between hits that rank equal.
 */
#include "app/library/search/search_index.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/platform/unicode_text.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/space_repository.h"

namespace velmora {
namespace {

constexpr std::size_t kMaxSearchHits = 8;

using SpaceNames = std::unordered_map<std::string, std::string>;

template <class Record>
void addRecordHits(std::vector<SearchHit>& index, const std::vector<Record>& records, HitKind kind,
                   const SpaceNames& spaceNames) {
  for (const Record& record : records) {
    // A record without a space id belongs to the personal space, and so is found only while that
    // space is listed.
    const std::string spaceId = record.spaceId().value_or(std::string(kPersonalSpaceId));
    const auto space = spaceNames.find(spaceId);
    if (space == spaceNames.end()) continue;
    index.push_back({kind, record.id(), record.name(), spaceId, space->second, 0});
  }
}

int kindGroup(HitKind kind) {
  switch (kind) {
    case HitKind::brainstorm:
    case HitKind::board: return 0;
    case HitKind::folder: return 1;
    case HitKind::space: return 2;
  }
  return 2;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Code points, so that a name with accents is as long as it reads.
std::size_t characterCount(std::string_view text) {
  // Counts the bytes that don't continue a UTF-8 sequence: "é" is two bytes, of which only the
  // first counts.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::vector<Folder> allStoredFolders() { return foldersBox().values(); }

std::vector<SearchHit> buildSearchIndex(const std::vector<Space>& spaces, const std::vector<Brainstorm>& brainstorms,
                                        const std::vector<Board>& boards, const std::vector<Folder>& folders) {
  SpaceNames spaceNames;
  for (const Space& space : spaces) spaceNames.emplace(space.id(), space.name());
  std::vector<SearchHit> index;
  addRecordHits(index, brainstorms, HitKind::brainstorm, spaceNames);
  addRecordHits(index, boards, HitKind::board, spaceNames);
  addRecordHits(index, folders, HitKind::folder, spaceNames);
  for (const Space& space : spaces) {
    index.push_back({HitKind::space, space.id(), space.name(), space.id(), space.name(),
                     static_cast<std::int64_t>(space.members().size())});
  }
  return index;
}

int hitNameRank(std::string_view lowerName, std::string_view lowerQuery) {
  if (lowerName.starts_with(lowerQuery)) return 0;
  for (std::size_t at = 0; at < lowerName.size(); ++at) {
    // Position 0 is no word start here, as the test above has covered it. With "my big board" and
    // "bo", the b at 7 follows a blank, which gives 1.
    const bool wordStart = !isBlank(lowerName[at]) && at > 0 && isBlank(lowerName[at - 1]);
    if (wordStart && lowerName.substr(at).starts_with(lowerQuery)) return 1;
  }
  return 2;
}

std::vector<SearchHit> searchHits(const std::vector<SearchHit>& index, std::string_view query) {
  const std::string q = toLowerCase(trimWhiteSpace(query));
  if (q.empty()) return {};
  struct Ranked {
    int rank;
    int group;
    std::size_t length;
    const SearchHit* hit;
  };
  std::vector<Ranked> found;
  for (const SearchHit& hit : index) {
    const std::string name = toLowerCase(hit.name);
    if (name.find(q) == std::string::npos) continue;
    // The pointer leads into the caller's index, which stays unchanged during the call; only the
    // hits that make the cut are copied.
    found.push_back({hitNameRank(name, q), kindGroup(hit.kind), characterCount(hit.name), &hit});
  }
  // The sort must be stable: hits equal in rank, group and length keep their index order, so a
  // brainstorm comes before a board.
  std::stable_sort(found.begin(), found.end(), [](const Ranked& a, const Ranked& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.group != b.group) return a.group < b.group;
    return a.length < b.length;
  });
  std::vector<SearchHit> hits;
  for (std::size_t i = 0; i < found.size() && i < kMaxSearchHits; ++i) hits.push_back(*found[i].hit);
  return hits;
}

}  // namespace velmora

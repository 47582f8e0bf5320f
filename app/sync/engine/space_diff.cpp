/*
 * Compares the current texts of a space with its snapshot and sorts the differences into pushed,
 * removed and lost. diffSpace walks all the texts, while diffSpaceAt looks up the candidates and
 * then sorts its finds to restore the order. Both fill the JSON maps and the matching lists side
 * by side, one entity of kSyncEntities after the other.
 */
#include "app/sync/engine/space_diff.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/data/store/key.h"
#include "app/sync/engine/sync_entity.h"

namespace velmora {

deletion_notes::NotedIds SpaceDiff::removedIds() const {
  deletion_notes::NotedIds ids;
  for (const auto& [entity, id] : removed) ids[entity].insert(id);
  return ids;
}

SpaceDiff diffSpace(const Fingerprint& current, const Fingerprint& snapshot, const deletion_notes::NotedIds& noted) {
  using DiffJson = nlohmann::ordered_json;
  SpaceDiff diff;
  // Stands in for an entity that one side lacks: with no snapshot texts every current record is an
  // upsert, and with no current texts every snapshot id is gone.
  static const RecordTexts kNoTexts;
  static const std::set<std::string> kNoIds;
  for (const SyncEntity entity : kSyncEntities) {
    const std::string name(syncEntityName(entity));
    const RecordTexts* now = current.find(name);
    const RecordTexts* before = snapshot.find(name);
    if (!now) now = &kNoTexts;
    if (!before) before = &kNoTexts;
    const auto notedOfEntity = noted.find(name);
    const std::set<std::string>& deleted = notedOfEntity == noted.end() ? kNoIds : notedOfEntity->second;

    DiffJson upserts = DiffJson::array();
    now->forEach([&](const std::string& id, const std::string& text) {
      const std::string* old = before->find(id);
      // The texts are compared as they are, so the same fields written in another order count as a
      // change.
      if (old && *old == text) return;
      upserts.push_back(DiffJson::parse(text));
      diff.pushed.emplace_back(name, id, text);
    });
    DiffJson deletes = DiffJson::array();
    before->forEach([&](const std::string& id, const std::string&) {
      if (now->find(id)) return;
      // An id without a note stays out of deletes, so the server is not told to delete it. With a,
      // b and c in the snapshot, a still present and b noted, b is deleted and c is lost.
      if (!deleted.count(id)) {
        diff.lost.emplace_back(name, id);
        return;
      }
      deletes.push_back(id);
      diff.removed.emplace_back(name, id);
    });
    if (!upserts.empty()) diff.upserts[name] = std::move(upserts);
    if (!deletes.empty()) diff.deletes[name] = std::move(deletes);
  }
  return diff;
}

SpaceDiff diffSpaceAt(const Fingerprint& current, const Fingerprint& snapshot, const deletion_notes::NotedIds& noted,
                      const std::vector<std::pair<std::string, std::string>>& candidates) {
  using DiffJson = nlohmann::ordered_json;
  std::map<std::string, std::set<std::string>, std::less<>> byEntity;
  // The sets fold repeated candidates, which would otherwise be pushed or deleted twice.
  for (const auto& [entity, id] : candidates) byEntity[entity].insert(id);
  SpaceDiff diff;
  static const RecordTexts kNoTexts;
  static const std::set<std::string> kNoIds;
  for (const SyncEntity entity : kSyncEntities) {
    const std::string name(syncEntityName(entity));
    const auto ids = byEntity.find(name);
    if (ids == byEntity.end()) continue;
    const RecordTexts* now = current.find(name);
    const RecordTexts* before = snapshot.find(name);
    if (!now) now = &kNoTexts;
    if (!before) before = &kNoTexts;
    const auto notedOfEntity = noted.find(name);
    const std::set<std::string>& deleted = notedOfEntity == noted.end() ? kNoIds : notedOfEntity->second;

    std::vector<store::Key> changed;
    std::vector<std::pair<std::size_t, std::string>> gone;  // at their place in the snapshot
    for (const std::string& id : ids->second) {
      const std::string* text = now->find(id);
      const std::string* old = before->find(id);
      if (text && (!old || *old != *text)) changed.emplace_back(id);
      // A candidate missing on both sides, such as one added and erased between two exchanges,
      // needs nothing. The position is there because the snapshot has just found the id.
      if (!text && old) gone.emplace_back(*before->position(id), id);
    }
    // The set yields ids in plain text order, so both lists are sorted anew: upserts by
    // store::Key, deletes by place. If a stood at 7 and b at 2, b is deleted first.
    std::sort(changed.begin(), changed.end());
    std::sort(gone.begin(), gone.end());

    DiffJson upserts = DiffJson::array();
    for (const store::Key& key : changed) {
      const std::string& id = key.text();
      // The id was found in the same unchanged texts above, so this is not null.
      const std::string& text = *now->find(id);
      upserts.push_back(DiffJson::parse(text));
      diff.pushed.emplace_back(name, id, text);
    }
    DiffJson deletes = DiffJson::array();
    for (const auto& [place, id] : gone) {
      if (!deleted.count(id)) {
        diff.lost.emplace_back(name, id);
        continue;
      }
      deletes.push_back(id);
      diff.removed.emplace_back(name, id);
    }
    if (!upserts.empty()) diff.upserts[name] = std::move(upserts);
    if (!deletes.empty()) diff.deletes[name] = std::move(deletes);
  }
  return diff;
}

}  // namespace velmora

#include "app/sync/engine/space_diff.h"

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
      if (old && *old == text) return;
      upserts.push_back(DiffJson::parse(text));
      diff.pushed.emplace_back(name, id, text);
    });
    DiffJson deletes = DiffJson::array();
    before->forEach([&](const std::string& id, const std::string&) {
      if (now->find(id)) return;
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

}  // namespace velmora

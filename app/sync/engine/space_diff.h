#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/data/repositories/deletion_notes.h"
#include "app/sync/engine/fingerprint.h"

namespace velmora {

// What one exchange sends: the push body's "upserts" and "deletes" maps (an entity only with
// at least one entry, entities in their order), and the texts that the snapshot takes for
// them once the server has the push.
struct SpaceDiff {
  nlohmann::ordered_json upserts = nlohmann::ordered_json::object();
  nlohmann::ordered_json deletes = nlohmann::ordered_json::object();
  std::vector<std::tuple<std::string, std::string, std::string>> pushed;  // entity, id, text
  std::vector<std::pair<std::string, std::string>> removed;               // entity, id
  // Gone from the boxes with no note that this program deleted them: a box lost them.
  std::vector<std::pair<std::string, std::string>> lost;  // entity, id

  bool empty() const { return pushed.empty() && removed.empty(); }
  deletion_notes::NotedIds removedIds() const;
};

// Every record whose text differs from the snapshot's, or that the snapshot lacks, is an
// upsert (in the order of the current texts). An id of the snapshot that is gone now is a
// delete (in the snapshot's order) when it is noted as deleted here, and lost otherwise.
SpaceDiff diffSpace(const Fingerprint& current, const Fingerprint& snapshot, const deletion_notes::NotedIds& noted);

// The same diff when only the candidates (entity, id; repeats allowed) can differ: equal to
// diffSpace's, upserts in the key order of the boxes (the order of a fresh fingerprint) and
// deletes in the snapshot's order, at the cost of the candidates only.
SpaceDiff diffSpaceAt(const Fingerprint& current, const Fingerprint& snapshot, const deletion_notes::NotedIds& noted,
                      const std::vector<std::pair<std::string, std::string>>& candidates);

}  // namespace velmora

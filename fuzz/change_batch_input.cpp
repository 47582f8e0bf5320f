/*
 * Parses the bytes as bounded JSON, turns the value into a change batch and then walks its upserts
 * and deletes. The walk touches the parsed strings and records, so a damaged batch shows up here
 * and not just in the parser.
 */
#include "fuzz/change_batch_input.h"

#include <string_view>
#include <utility>

#include "app/data/records/bounded_json.h"
#include "app/sync/engine/change_batch.h"

namespace velmora {

void readUntrustedChangeBatch(const std::uint8_t* data, std::size_t size) {
  BoundedJson parsed = parseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) return;
  try {
    const ChangeBatch batch = parseChangeBatch(std::move(parsed.value));
    // What the engine does next with a batch: look at every record and id.
    std::size_t seen = 0;
    for (const auto& [entity, records] : batch.upserts) {
      seen += entity.size();
      // A record with a cut value counts as one and its size is not asked for.
      for (const auto& record : records) seen += holdsCutValue(record) ? 1 : record.size();
    }
    for (const auto& [entity, ids] : batch.deletes) {
      for (const std::string& id : ids) seen += id.size();
    }
    (void)seen;
  } catch (const ChangeBatchError&) {
  }
}

}  // namespace velmora

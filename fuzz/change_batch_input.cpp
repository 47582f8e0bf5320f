#include "fuzz/change_batch_input.h"

#include <nlohmann/json.hpp>

#include "app/sync/engine/change_batch.h"

namespace velmora {

void readUntrustedChangeBatch(const std::uint8_t* data, std::size_t size) {
  const auto answer = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return;
  try {
    const ChangeBatch batch = parseChangeBatch(answer);
    // What the engine does next with a batch: look at every record and id.
    std::size_t seen = 0;
    for (const auto& [entity, records] : batch.upserts) seen += entity.size() + records.size();
    for (const auto& [entity, ids] : batch.deletes) {
      for (const std::string& id : ids) seen += id.size();
    }
    (void)seen;
  } catch (const ChangeBatchError&) {
  }
}

}  // namespace velmora

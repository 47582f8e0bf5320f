/*
 * Reads one parsed answer in two ways: as a list of spaces with members, and as a change batch
 * whose records go to the reader for their entity. Expected errors are caught at the smallest
 * unit, a space or a record, so one bad item does not keep the later ones from being read. The
 * summed sizes only give the reads a use.
 */
#include "fuzz/server_answer_input.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/data/records/board.h"
#include "app/data/records/bounded_json.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/json_fields.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/sync/engine/change_batch.h"
#include "app/sync/spaces/server_members.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// Reads the record as the engine does before it stores it; the size keeps the read alive.
std::size_t readRecord(const std::string& entity, const Json& record) {
  // A record with a cut value is passed over before any field reader sees it.
  if (holdsCutValue(record)) return 0;
  if (entity == "boards") return boardFromJson(record).id().size();
  if (entity == "tasks") return taskFromJson(record).id().size();
  if (entity == "brainstorms") return brainstormFromJson(record).id().size();
  if (entity == "folders") return folderFromJson(record).id().size();
  if (entity == "events") return eventFromJson(record).id().size();
  if (entity == "nodes") return nodeFromJson(record).id().size();
  if (entity == "labels") return labelFromJson(record).id().size();
  if (entity == "categories") return categoryFromJson(record).id().size();
  // Entities without a reader above are ignored, not treated as errors.
  return 0;
}

std::size_t readSpaces(const Json& answer) {
  std::size_t seen = 0;
  const auto list = answer.find("spaces");
  if (list == answer.end() || !list->is_array()) return seen;
  for (const Json& space : *list) {
    // The try is inside the loop, so the next space is still read after a failure. Both handlers
    // are needed, since the JSON library's exceptions do not derive from std::runtime_error.
    try {
      if (!space.is_object()) continue;
      for (const SpaceMember& member : membersOfServerSpace(space)) seen += member.name().size();
    } catch (const Json::exception&) {
    } catch (const std::runtime_error&) {
    }
  }
  return seen;
}

}  // namespace

void readUntrustedServerAnswer(const std::uint8_t* data, std::size_t size) {
  BoundedJson parsed = parseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok() || !parsed.value.is_object()) return;
  // The spaces have to be read first, because parseChangeBatch below takes the value by move.
  std::size_t seen = readSpaces(parsed.value);
  try {
    const ChangeBatch batch = parseChangeBatch(std::move(parsed.value));
    for (const auto& [entity, records] : batch.upserts) {
      for (const Json& record : records) {
        // A record that its reader refuses ends only its own turn; a ChangeBatchError from the
        // batch itself ends the whole walk.
        try {
          seen += readRecord(entity, record);
        } catch (const JsonReadError&) {
        } catch (const Json::exception&) {
        }
      }
    }
  } catch (const ChangeBatchError&) {
  }
  (void)seen;
}

}  // namespace velmora

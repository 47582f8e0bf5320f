#include "app/sync/engine/sync_records.h"

namespace velmora {

nlohmann::ordered_json SyncRecordKind<Label>::json(const Label& label) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["id"] = label.id();
  json["name"] = label.name();
  json["colorIndex"] = label.colorIndex();
  json["colorValue"] = label.colorValue();
  json["boardId"] = label.boardId() ? nlohmann::ordered_json(*label.boardId()) : nlohmann::ordered_json();
  return json;
}

nlohmann::ordered_json SyncRecordKind<Category>::json(const Category& category) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["id"] = category.id();
  json["name"] = category.name();
  json["colorIndex"] = category.colorIndex();
  return json;
}

std::string compactJsonText(const nlohmann::ordered_json& json) {
  // Texts with broken UTF-8 are written with replacement characters rather than failing the
  // whole exchange; the same rule on both sides of a comparison keeps it stable.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace velmora

/*
 * Turns a deadline record into one flat JSON object and back, with the first-seen date beside the
 * minimum's own keys.
 */
#include "app/update/gate/deadline_record.h"

#include <stdexcept>

#include "app/update/gate/iso_date.h"

namespace velmora {

nlohmann::ordered_json deadlineRecordToJson(const DeadlineRecord& record) {
  nlohmann::ordered_json json = minimumVersionToJson(record.minimum);
  json["erstGesehen"] = isoDateText(record.firstSeen);
  return json;
}

std::optional<DeadlineRecord> deadlineRecordFromJson(const nlohmann::ordered_json& value) {
  // The minimum's parser reads the same object and gives none for anything that is no object, so
  // the key lookup below can rely on having one.
  std::optional<MinimumVersion> minimum = parseMinimumVersion(value);
  if (!minimum) return std::nullopt;
  const auto firstSeenText = value.find("erstGesehen");
  if (firstSeenText == value.end()) return std::nullopt;
  if (!firstSeenText->is_string()) throw std::runtime_error("\"erstGesehen\" is not text");
  const std::optional<QDate> firstSeen = calendarDateOfIso(firstSeenText->get_ref<const std::string&>());
  if (!firstSeen) return std::nullopt;
  return DeadlineRecord{std::move(*minimum), *firstSeen};
}

}  // namespace velmora

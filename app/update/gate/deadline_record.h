#pragma once

#include <QDate>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/update/gate/minimum_version.h"

namespace velmora {

// A minimum version with its deadline as this client first learned of it. The grace period is
// counted from firstSeen, so a client that hears of a deadline late still gets its days.
struct DeadlineRecord {
  MinimumVersion minimum;
  QDate firstSeen;

  bool operator==(const DeadlineRecord&) const = default;
};

// {"version", "ablauf", "erstGesehen"}, the dates as plain dates.
nlohmann::ordered_json deadlineRecordToJson(const DeadlineRecord& record);

// None when the value gives no minimum, or "erstGesehen" is missing or no date. An "erstGesehen"
// that is not text at all throws std::runtime_error: the file was written by something else.
std::optional<DeadlineRecord> deadlineRecordFromJson(const nlohmann::ordered_json& value);

}  // namespace velmora

#pragma once

#include <QDate>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// A version the service requires from a deadline on. The deadline is a calendar date: the rule
// counts dates, so a daylight-saving change never moves it by a day.
struct MinimumVersion {
  std::string version;  // not empty
  QDate deadline;

  bool operator==(const MinimumVersion&) const = default;
};

// {"version": text, "ablauf": ISO date or date-time}. None without a log line when the value is
// not such an object; an "ablauf" that does not parse logs "Mindestfassung: Ablaufdatum unlesbar
// (<ablauf>)" and gives none too.
std::optional<MinimumVersion> parseMinimumVersion(const nlohmann::ordered_json& value);

// {"version", "ablauf"} with the deadline as a plain date.
nlohmann::ordered_json minimumVersionToJson(const MinimumVersion& minimum);

}  // namespace velmora

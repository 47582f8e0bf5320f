/*
 * Reads a required version and its deadline from JSON and writes them back, reducing the deadline
 * to a calendar date on the way in.
 */
#include "app/update/gate/minimum_version.h"

#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/update/check/json_text.h"
#include "app/update/gate/iso_date.h"

namespace velmora {

std::optional<MinimumVersion> parseMinimumVersion(const nlohmann::ordered_json& value) {
  if (!value.is_object()) return std::nullopt;
  std::optional<std::string> version = nonEmptyTextOf(value, "version");
  const std::optional<std::string> deadlineText = nonEmptyTextOf(value, "ablauf");
  if (!version || !deadlineText) return std::nullopt;

  // A time with a zone can land on another day: 2026-03-08T23:30-05:00 is 04:30 UTC on the 9th, so
  // the 9th becomes the deadline.
  const std::optional<QDate> deadline = calendarDateOfIso(*deadlineText);
  if (!deadline) {
    logInfo("Mindestfassung: Ablaufdatum unlesbar (" + logExcerpt(*deadlineText) + ")");
    return std::nullopt;
  }
  return MinimumVersion{std::move(*version), *deadline};
}

nlohmann::ordered_json minimumVersionToJson(const MinimumVersion& minimum) {
  return {{"version", minimum.version}, {"ablauf", isoDateText(minimum.deadline)}};
}

}  // namespace velmora

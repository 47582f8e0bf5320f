/*
 * Decides whether the running version may go on, must warn or is blocked, by passing a chain of
 * early exits from the mildest reason to the strictest. The start gate uses the same chain with
 * the stored record only, so the comparison with an offered version is skipped there.
 */
#include "app/update/gate/evaluate_version_gate.h"

#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/update/check/compare_versions.h"
#include "app/update/gate/deadline_record_file.h"

namespace velmora {

VersionGate evaluateVersionGate(const std::optional<std::string>& offeredVersion,
                                const std::optional<DeadlineRecord>& record,
                                const std::string& ownVersion,
                                const std::optional<MinimumVersion>& newMinimum, QDate today) {
  const std::optional<MinimumVersion> minimum = newMinimum ? newMinimum
                                                : record   ? std::optional(record->minimum)
                                                           : std::nullopt;
  if (!minimum) return VersionGate::ok();
  if (offeredVersion && compareVersions(minimum->version, *offeredVersion) > 0) {
    logInfo("Mindestfassung " + logExcerpt(minimum->version) + " ist hoeher als die angebotene " + logExcerpt(*offeredVersion) +
            " - verworfen");
    return VersionGate::ok();
  }
  // The minimum itself is enough: with a minimum of 1.3.0, a program at 1.3.0 is ok whatever the
  // deadline.
  if (compareVersions(ownVersion, minimum->version) >= 0) return VersionGate::ok();

  // Dates, not elapsed time: a day across a daylight-saving change is still one day.
  const qint64 known = (record ? record->firstSeen : today).daysTo(today);
  const qint64 daysLeft = today.daysTo(minimum->deadline);
  // A deadline of tomorrow gives 1 and warns; on the deadline's own day the count is 0, so that
  // day already counts as passed.
  if (daysLeft >= 1) return VersionGate::warning(static_cast<int>(daysLeft));
  if (known >= kDeadlineGraceDays) return VersionGate::blocked(minimum->version);
  logInfo("Frist abgelaufen, aber erst seit " + std::to_string(known) + " Tagen bekannt - noch keine Sperre");
  // First seen 3 days ago with the deadline gone, 7 - 3 leaves a warning of 4 days; on the seventh
  // day the check above blocks.
  return VersionGate::warning(static_cast<int>(kDeadlineGraceDays - known));
}

VersionGate evaluateStartGate(const std::string& ownVersion, const std::string& dataFolder, QDate today) {
  return evaluateVersionGate(std::nullopt, readDeadlineRecord(dataFolder), ownVersion, std::nullopt, today);
}

}  // namespace velmora

/*
 * Chooses the record to keep after a version answer, holding on to the first-seen date for as long
 * as the minimum stays the same.
 */
#include "app/update/gate/merge_deadline_record.h"

#include "app/update/check/compare_versions.h"

namespace velmora {

std::optional<DeadlineRecord> mergeDeadlineRecord(const std::optional<std::string>& offeredVersion,
                                                  const std::optional<DeadlineRecord>& stored,
                                                  const std::optional<MinimumVersion>& newMinimum,
                                                  QDate today) {
  if (!newMinimum) return stored;
  if (offeredVersion && compareVersions(newMinimum->version, *offeredVersion) > 0) return std::nullopt;
  // Equality covers version and deadline, so a moved deadline alone starts the grace days anew.
  if (stored && stored->minimum == *newMinimum) return stored;
  return DeadlineRecord{*newMinimum, today};
}

}  // namespace velmora

#pragma once

#include <QDate>
#include <optional>
#include <string>

#include "app/update/gate/deadline_record.h"
#include "app/update/gate/minimum_version.h"

namespace velmora {

// The record to keep after a version answer: the stored one while the answer names no minimum
// or the same minimum with the same deadline; none when the service does not even offer the
// minimum yet; otherwise a new record first seen today.
std::optional<DeadlineRecord> mergeDeadlineRecord(const std::optional<std::string>& offeredVersion,
                                                  const std::optional<DeadlineRecord>& stored,
                                                  const std::optional<MinimumVersion>& newMinimum,
                                                  QDate today = QDate::currentDate());

}  // namespace velmora

#pragma once

#include <QDate>
#include <optional>
#include <string>

#include "app/update/gate/deadline_record.h"
#include "app/update/gate/minimum_version.h"
#include "app/update/gate/version_gate.h"

namespace velmora {

// The grace period every client gets from the day it first learned of a minimum.
inline constexpr int kDeadlineGraceDays = 7;

// The gate of the own version against the new minimum, else the record's. Days are counted as
// calendar dates from today. A minimum above the offered version never restricts (it logs
// "Mindestfassung <minimum> ist hoeher als die angebotene <offered> - verworfen"); a deadline that
// passed before the client knew of it for the grace period still warns (and logs "Frist
// abgelaufen, aber erst seit <days> Tagen bekannt - noch keine Sperre").
VersionGate evaluateVersionGate(const std::optional<std::string>& offeredVersion,
                                const std::optional<DeadlineRecord>& record,
                                const std::string& ownVersion,
                                const std::optional<MinimumVersion>& newMinimum,
                                QDate today = QDate::currentDate());

// The gate before the first view: the stored record of the data folder alone, without an
// answer from the service.
VersionGate evaluateStartGate(const std::string& ownVersion, const std::string& dataFolder,
                              QDate today = QDate::currentDate());

}  // namespace velmora

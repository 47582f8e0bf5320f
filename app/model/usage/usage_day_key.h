#pragma once

#include <string>

#include "app/data/records/date_time.h"

namespace velmora {

// The day that usage counts belong to: the local date of the instant as "2026-03-04", the month
// and the day padded to two digits, the year as its plain number.
std::string usageDayKey(const DateTime& at);

}  // namespace velmora

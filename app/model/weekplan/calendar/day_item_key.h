#pragma once

#include <string>

#include "app/model/weekplan/calendar/calendar_date.h"

namespace velmora {

// The presence document id of a week-plan day: "tag:" + year (at least 4 digits) + "-" + month
// + "-" + day, both two digits, e.g. "tag:2026-03-09".
std::string dayItemKey(CalendarDate day);

}  // namespace velmora

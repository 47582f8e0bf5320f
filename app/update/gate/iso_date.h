#pragma once

#include <QDate>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The calendar date of an ISO 8601 date or date-time: as written for a plain date or a local
// time, the UTC date for a text with a zone. None when the text does not parse.
std::optional<QDate> calendarDateOfIso(std::string_view text);

// "2026-03-08": four-digit year, two-digit month and day.
std::string isoDateText(QDate date);

}  // namespace velmora

#include "app/update/gate/iso_date.h"

#include "app/data/records/date_time.h"

namespace velmora {

std::optional<QDate> calendarDateOfIso(std::string_view text) {
  const std::optional<DateTime> parsed = DateTime::parse(text);
  if (!parsed) return std::nullopt;
  // A zoned text parses to a UTC value, whose fields are the UTC date.
  const DateTimeFields fields = parsed->fields();
  const QDate date(fields.year, fields.month, fields.day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::string isoDateText(QDate date) { return date.toString(Qt::ISODate).toStdString(); }

}  // namespace velmora

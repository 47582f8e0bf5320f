/*
 * Turns stored date-times into local days, display texts and the overdue decision of the task
 * detail. Comparisons by day go through localDay, and the current time is passed in as `now`
 * instead of being read here, so a caller can hand the same moment to several of these functions.
 */
#include "app/boards/detail/detail_dates.h"

#include <QLocale>

#include <algorithm>

#include "app/data/records/task.h"

namespace velmora {

namespace {
// Dates in the detail read the same on every machine.
const QLocale& dateLocale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}
}  // namespace

QDateTime toLocalQDateTime(const DateTime& value) {
  return QDateTime::fromMSecsSinceEpoch(value.millisecondsSinceEpoch(), Qt::LocalTime);
}

QDate localDay(const DateTime& value) {
  const DateTimeFields fields = value.toLocal().fields();
  return {fields.year, fields.month, fields.day};
}

DateTime startOfLocalDay(QDate day) {
  return DateTime::local({.year = day.year(), .month = day.month(), .day = day.day()});
}

QString commentTimeLabel(const DateTime& createdAt, const DateTime& now) {
  const QDateTime shown = toLocalQDateTime(createdAt);
  // Calendar days are compared, not elapsed hours: at 00:10 a comment from 23:50 already shows its
  // full date.
  if (localDay(createdAt) == localDay(now)) return "today " + dateLocale().toString(shown, "HH:mm");
  return dateLocale().toString(shown, "MM/dd/yyyy HH:mm");
}

QString deadlineText(const DateTime& deadline) {
  return dateLocale().toString(toLocalQDateTime(deadline), "MM/dd/yyyy");
}

bool isOverdue(const Task& task, const DateTime& now) {
  if (task.completedAt() || !task.deadline()) return false;
  // With now at 8 March 15:00 the limit is 8 March 00:00, so a deadline of 7 March 23:59 is
  // overdue and one of 8 March 00:00 is not.
  return *task.deadline() < startOfLocalDay(localDay(now));
}

QDate deadlinePickerStartDay(const std::optional<DateTime>& deadline, const DateTime& now) {
  const QDate day = localDay(deadline ? *deadline : now);
  // A deadline of 5 June 2019 opens the picker on 1 January 2020.
  return std::clamp(day, kFirstDeadlineDay, kLastDeadlineDay);
}

}  // namespace velmora

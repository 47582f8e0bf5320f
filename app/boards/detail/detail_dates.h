#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "app/data/records/date_time.h"

namespace velmora {

class Task;

// The local calendar day and time of a stored date-time.
QDateTime toLocalQDateTime(const DateTime& value);
QDate localDay(const DateTime& value);
// 00:00 local time of the day.
DateTime startOfLocalDay(QDate day);

// "today HH:mm" for a time of today, else "MM/dd/yyyy HH:mm".
QString commentTimeLabel(const DateTime& createdAt, const DateTime& now);
// "MM/dd/yyyy".
QString deadlineText(const DateTime& deadline);

// An open task whose deadline lies before 00:00 of today; a deadline of today is not overdue.
bool isOverdue(const Task& task, const DateTime& now);

// The days the deadline picker offers.
inline const QDate kFirstDeadlineDay{2020, 1, 1};
inline const QDate kLastDeadlineDay{2035, 1, 1};
// Where the picker opens: the deadline's day or today, moved to the nearest selectable day.
QDate deadlinePickerStartDay(const std::optional<DateTime>& deadline, const DateTime& now);

}  // namespace velmora

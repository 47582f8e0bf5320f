#pragma once

#include <QDate>

#include <optional>

class QWidget;

namespace velmora {

class StateContainer;
class Task;

// Opens the modal day picker on the task's deadline (or today) and stores the picked day at
// 00:00 local time as the deadline; closing the picker without a pick stores nothing. A start
// day outside the selectable days opens on the nearest one of them.
void pickTaskDeadline(StateContainer& container, const Task& task, QWidget* anchor);

// The picker itself: the day the user picked, or none when dismissed.
std::optional<QDate> pickDeadlineDay(QDate startDay, QWidget* anchor);

}  // namespace velmora

/*
 * Asks for a day in a modal calendar and stores it as the deadline of a task. pickTaskDeadline
 * finds the start day, waits for pickDeadlineDay and updates the task list; a dismissed dialog
 * gives no day and ends the path there.
 */
#include "app/boards/detail/views/deadline_picker.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QVBoxLayout>

#include "app/boards/detail/detail_clock.h"
#include "app/boards/detail/detail_dates.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/themed_calendar.h"

namespace velmora {

std::optional<QDate> pickDeadlineDay(QDate startDay, QWidget* anchor) {
  QDialog dialog(anchor ? anchor->window() : nullptr);
  dialog.setObjectName("deadlinePicker");
  dialog.setWindowTitle("Deadline");
  themePickerPanel(dialog, anchor);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* calendar = new QCalendarWidget;
  calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  calendar->setDateRange(kFirstDeadlineDay, kLastDeadlineDay);
  // A start day before the first selectable day becomes that first day, and one after the last
  // becomes the last.
  calendar->setSelectedDate(std::clamp(startDay, kFirstDeadlineDay, kLastDeadlineDay));
  themeCalendar(*calendar, paletteOf(anchor));
  layout->addWidget(calendar);
  // A click on a day or Return on the selected one picks it; Escape dismisses.
  std::optional<QDate> picked;
  // Both handlers hold references to locals, which works because they run inside exec(), before
  // this function returns.
  QObject::connect(calendar, &QCalendarWidget::activated, &dialog, [&](QDate day) {
    picked = day;
    dialog.accept();
  });
  QObject::connect(calendar, &QCalendarWidget::clicked, &dialog, [&](QDate day) {
    picked = day;
    dialog.accept();
  });
  dialog.exec();
  if (dialog.result() != QDialog::Accepted) return std::nullopt;
  return picked;
}

// The task is read again after the dialog closes, so the caller must keep the referenced object
// alive until then.
void pickTaskDeadline(StateContainer& container, const Task& task, QWidget* anchor) {
  const QDate start = deadlinePickerStartDay(task.deadline(), detailNow(container));
  const std::optional<QDate> day = pickDeadlineDay(start, anchor);
  if (!day || !day->isValid()) return;
  container.notifier(tasksProvider).updateTask(task.copyWith({.deadline = startOfLocalDay(*day)}));
}

}  // namespace velmora

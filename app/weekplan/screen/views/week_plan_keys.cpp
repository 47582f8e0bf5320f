/*
 * Turns key presses on the week plan into changes of selection, clipboard and events. An existing
 * selection gets the first say for Escape and the delete keys; other presses are matched against
 * the home shortcuts and run by action name. Actions that change events here take a snapshot
 * first, so undo has a state to return to. Paste and duplicate then select what they created.
 */
#include "app/weekplan/screen/views/week_plan_keys.h"

#include <QKeyEvent>

#include <set>
#include <string>
#include <vector>

#include "app/data/providers/derived_providers.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/model/weekplan/calendar/day_order.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/model/weekplan/events/week_plan_selection.h"
#include "app/weekplan/screen/views/delete_event_dialog.h"
#include "app/weekplan/screen/views/event_dialog.h"
#include "app/weekplan/screen/views/event_menu.h"
#include "app/weekplan/undo/week_plan_undo.h"

namespace velmora {

namespace {
// Walks the events and not the ids, so an id whose event is gone drops out. The set is sorted by
// id, which says nothing about days; the order comes from the last step.
std::vector<Event> selectedEventsInDayOrder(StateContainer& container) {
  const std::set<std::string>& selected = container.read(selectedEventIdsProvider);
  std::vector<Event> chosen;
  for (const Event& event : container.read(eventsProvider)) {
    if (selected.contains(event.id())) chosen.push_back(event);
  }
  return orderEventsByDay(chosen);
}

// Replaces the whole selection; repeated ids fall together in the set.
void selectIds(StateContainer& container, const std::vector<std::string>& ids) {
  container.notifier(selectedEventIdsProvider).set(std::set<std::string>(ids.begin(), ids.end()));
}

void copyEventsForKey(QWidget* page, StateContainer& container) {
  std::vector<Event> copied = selectedEventsInDayOrder(container);
  if (container.read(selectedEventIdsProvider).empty()) {
    // The hovered event counts only when nothing is selected.
    if (const std::optional<Event>& hovered = container.read(hoveredEventProvider)) copied = {*hovered};
  }
  if (copied.empty()) return;
  // Counted before the move empties the list.
  const std::size_t count = copied.size();
  container.notifier(eventClipboardProvider).set(std::move(copied));
  showWeekPlanSnack(page, count == 1 ? QObject::tr("Event copied") : QString::number(count) + QObject::tr(" copied"));
}
}  // namespace

BlurredDialogRoute* deleteSelectedEvents(QWidget* page, StateContainer& container) {
  // A copy, because the dialog's callback uses it later, when the selection may have changed.
  const std::set<std::string> ids = container.read(selectedEventIdsProvider);
  if (ids.empty()) return nullptr;
  const QString title = ids.size() == 1 ? QObject::tr("Delete event?")
                                        : QObject::tr("Delete %1 events?").arg(static_cast<int>(ids.size()));
  StateContainer* state = &container;
  auto* dialog = new DeleteEventDialog(paletteOf(page), title, QString(), [state, ids] {
    // One snapshot before the loop, so deleting five events records a single step.
    snapshotWeekPlan(*state);
    for (const std::string& id : ids) state->notifier(eventsProvider).deleteEvent(id);
    state->notifier(selectedEventIdsProvider).set({});
  });
  return showPlainDialog(page, dialog);
}

void handleWeekPlanKey(QWidget* page, StateContainer& container, const QKeyEvent& event,
                       const std::optional<CalendarDate>& hoveredDay, CalendarDate weekStart) {
  // A held key acts once, since its repeats are dropped.
  if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return;
  // Without a selection these keys fall through to the shortcuts below.
  if (!container.read(selectedEventIdsProvider).empty()) {
    if (event.key() == Qt::Key_Escape) {
      container.notifier(selectedEventIdsProvider).set({});
      return;
    }
    if (event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace) {
      deleteSelectedEvents(page, container);
      return;
    }
  }
  const std::optional<std::string> action = matchShortcut(container, ShortcutScope::home, event);
  if (!action) return;
  if (*action == "home.undo") {
    undoWeekPlan(container);
  } else if (*action == "home.redo") {
    redoWeekPlan(container);
  } else if (*action == "home.selectAll") {
    std::vector<std::string> ids;
    for (int j = 0; j < 7; ++j) {
      // An event listed on several of the seven days adds its id more than once; selectIds merges
      // them.
      for (const Event& listed : eventsForDay(container.read(eventsProvider), addCalendarDays(weekStart, j))) {
        ids.push_back(listed.id());
      }
    }
    selectIds(container, ids);
  } else if (*action == "home.copy") {
    copyEventsForKey(page, container);
  } else if (*action == "home.paste") {
    const std::vector<Event> clipboard = container.read(eventClipboardProvider);
    // A viewer's paste is refused here, before it records a step or empties the selection.
    if (clipboard.empty() || !hoveredDay || isReadOnly(container)) return;
    snapshotWeekPlan(container);
    const CalendarDate target = *hoveredDay;
    // Every pasted event goes to the hovered day: copies from Monday and Wednesday both land on
    // Friday if the pointer is there. The clipboard stays filled for another paste.
    selectIds(container, container.notifier(eventsProvider).pasteEvents(clipboard, [target](const Event&) {
      return target;
    }));
  } else if (*action == "home.duplicate") {
    const std::vector<Event> sources = selectedEventsInDayOrder(container);
    // Checked before the snapshot, so a refused duplicate leaves no step behind.
    if (container.read(selectedEventIdsProvider).empty() || isReadOnly(container)) return;
    snapshotWeekPlan(container);
    selectIds(container, container.notifier(eventsProvider).pasteEvents(sources));
  } else if (*action == "home.addEvent") {
    // The new event's dialog starts from midnight of the hovered day; with no day under the
    // pointer nothing opens.
    if (hoveredDay) openEventDialog(page, container, std::nullopt, atLocalTime(*hoveredDay, 0, 0));
  }
}

}  // namespace velmora

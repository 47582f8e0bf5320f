/*
 * Shows an event's context menu and carries out the chosen entry. Each action carries a short word
 * as its data, which showEventMenu passes on to handleEventMenuChoice, so the words in both have
 * to match. Paste, pin and delete call snapshotWeekPlan before they change the events, since a
 * snapshot taken afterwards would already contain the change. Edit and Delete only open a dialog,
 * and the change follows from there.
 */
#include "app/weekplan/screen/views/event_menu.h"

#include <QMenu>
#include <QPointer>

#include "app/ui/dialogs/views/dialog_parts.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/toast.h"
#include "app/model/weekplan/calendar/calendar_date.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/model/weekplan/events/week_plan_selection.h"
#include "app/weekplan/screen/views/delete_event_dialog.h"
#include "app/weekplan/screen/views/event_dialog.h"
#include "app/weekplan/undo/week_plan_undo.h"
#include "app/ui/widgets/danger_menu_entry.h"

namespace velmora {

// An action without a binding gives an empty string, and the menu then leaves out the tab and the
// hint column.
QString shortcutHint(StateContainer& container, const char* actionId) {
  const ShortcutBinding* binding = container.read(shortcutBindingsProvider).find(actionId);
  return binding ? QString::fromStdString(formatShortcut(*binding)) : QString();
}

void showWeekPlanSnack(QWidget* context, const QString& text) { showToast(context, text, 200, 1000); }

QMenu* showEventMenu(QWidget* context, StateContainer& container, const Event& event, QPoint globalPosition) {
  const ThemePalette& palette = paletteOf(context);
  const ThemePreset& p = palette.preset;
  auto* menu = new QMenu(context->window());
  menu->setObjectName("eventMenu");
  // The menu deletes itself on closing, so the returned pointer is good only while it is open.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPalette colours = menu->palette();
  colours.setColor(QPalette::Window, p.surface);
  menu->setPalette(colours);
  // The text after the tab is the menu's right-hand hint column.
  auto add = [&](const icons::Icon& icon, const QColor& iconColor, const QString& text, const QString& hint,
                 const char* value) {
    QAction* action = menu->addAction(makeIcon(icon, iconColor, 16), hint.isEmpty() ? text : text + "\t" + hint);
    action->setData(QString::fromLatin1(value));
    return action;
  };
  add(icons::duplicate, p.textSecondary, QObject::tr("Copy"), shortcutHint(container, "home.copy"), "copy");
  // Decided once, when the menu opens; the paste branch of handleEventMenuChoice reads the
  // clipboard again.
  const bool canPaste = !container.read(eventClipboardProvider).empty();
  QAction* paste = add(icons::paste, canPaste ? p.textSecondary : p.textMuted, QObject::tr("Paste"),
                       shortcutHint(container, "home.paste"), "paste");
  paste->setEnabled(canPaste);
  menu->addSeparator();
  if (event.isPinned()) {
    add(icons::unpin, p.textSecondary, QObject::tr("Unpin"), {}, "pin");
  } else {
    add(icons::pin, p.textSecondary, QObject::tr("Pin (weekly)"), {}, "pin");
  }
  add(icons::edit, p.textSecondary, QObject::tr("Edit"), {}, "edit");
  menu->addSeparator();
  addDangerMenuEntry(*menu, icons::trash, QObject::tr("Delete"), appMenuDangerPlacement(palette))
      ->setData(QStringLiteral("delete"));

  QPointer<QWidget> owner = context;
  StateContainer* state = &container;
  // popup() returns at once and the choice comes later, when the caller's event may no longer
  // exist, so the callback keeps its own copy.
  const Event chosenFor = event;
  QObject::connect(menu, &QMenu::triggered, menu, [owner, state, chosenFor](QAction* action) {
    // The tile may be gone by now (a sync reloaded the week); the page still takes the choice.
    if (!owner) return;
    handleEventMenuChoice(owner, *state, chosenFor, action->data().toString());
  });
  menu->popup(globalPosition);
  return menu;
}

void handleEventMenuChoice(QWidget* context, StateContainer& container, const Event& event, const QString& choice) {
  if (choice == "copy") {
    // Replaces the whole clipboard with this one event.
    container.notifier(eventClipboardProvider).set({event});
    showWeekPlanSnack(context, QObject::tr("Event copied"));
  } else if (choice == "paste") {
    const std::vector<Event> clipboard = container.read(eventClipboardProvider);
    // Both checks come before the snapshot, so a paste that does not happen takes no snapshot
    // either.
    if (clipboard.empty() || isReadOnly(container)) return;
    snapshotWeekPlan(container);
    // Everything pasted lands on the day of the clicked event, whatever day it was copied from:
    // events from Monday and Wednesday pasted on a Friday event both go to Friday.
    const CalendarDate target = localDateOf(event.startDate());
    container.notifier(eventsProvider).pasteEvents(clipboard, [target](const Event&) { return target; });
    showWeekPlanSnack(context, QObject::tr("Event pasted"));
  } else if (choice == "pin") {
    // Pin and Unpin both arrive here as "pin". The event is named by id only, and the provider
    // does the toggling.
    snapshotWeekPlan(container);
    container.notifier(eventsProvider).togglePin(event.id());
  } else if (choice == "edit") {
    openEventDialog(context, container, event);
  } else if (choice == "delete") {
    confirmDeleteEvent(context, container, event);
  }
}

BlurredDialogRoute* confirmDeleteEvent(QWidget* context, StateContainer& container, const Event& event) {
  StateContainer* state = &container;
  // The dialog's callback runs after this function has returned, so it holds a copy of the id and
  // not the reference to the event.
  const std::string id = event.id();
  const QString undoLine = QObject::tr("Undo with ") + shortcutHint(container, "home.undo") + ".";
  // The snapshot is taken inside the callback, at the moment of deletion, so a cancelled dialog
  // leaves none behind and changes made while it was open are included.
  auto* dialog = new DeleteEventDialog(paletteOf(context), QObject::tr("Delete event?"), undoLine, [state, id] {
    snapshotWeekPlan(*state);
    state->notifier(eventsProvider).deleteEvent(id);
  });
  return showPlainDialog(context, dialog);
}

}  // namespace velmora

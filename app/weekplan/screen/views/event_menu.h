#pragma once

#include <QPoint>
#include <QString>

#include "app/data/records/event.h"

class QMenu;
class QWidget;

namespace velmora {

class BlurredDialogRoute;
class StateContainer;

// The display text of the current binding of a shortcut action, "" for an unknown one.
QString shortcutHint(StateContainer& container, const char* actionId);

// The tile's menu at the pointer: Copy, Paste (only with a filled clipboard), Pin (weekly) or
// Unpin, Edit and Delete. A choice runs handleEventMenuChoice.
QMenu* showEventMenu(QWidget* context, StateContainer& container, const Event& event, QPoint globalPosition);

// "copy", "paste", "pin", "edit" or "delete" for the event.
void handleEventMenuChoice(QWidget* context, StateContainer& container, const Event& event, const QString& choice);

// "Delete event?": Delete snapshots the plan and deletes the event; Cancel leaves both alone.
BlurredDialogRoute* confirmDeleteEvent(QWidget* context, StateContainer& container, const Event& event);

// The week plan's short notice: 200 px wide, for one second.
void showWeekPlanSnack(QWidget* context, const QString& text);

}  // namespace velmora

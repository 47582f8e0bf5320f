#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "app/core/state_container.h"

namespace velmora {

// Turns the two flags that sync raises into modal dialogs over the window of its view: a team
// space the user was removed from, and a session the server ended. Each flag is reset before
// its dialog opens, so the next event opens another one on top. Only changes made while it is
// in place count; a flag raised before opens nothing.
class GlobalDialogListener : public QObject {
  Q_OBJECT

 public:
  GlobalDialogListener(StateContainer& container, QWidget* view);

 private:
  StateContainer& container_;
  QPointer<QWidget> view_;
  Subscription removedSubscription_;
  Subscription sessionSubscription_;
};

}  // namespace velmora

#pragma once

#include <QCoroTask>

#include "app/core/state_container.h"
#include "app/sync/dialogs/views/space_dialog.h"

namespace velmora {

// Connects the signed-in profile to the sync server by asking for its password again; closes
// as accepted once connected, and shows the refusal otherwise.
class ConnectServerDialog : public SpaceDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 400;

  explicit ConnectServerDialog(StateContainer& container, QWidget* parent = nullptr);

 protected:
  void submit() override;

 private:
  QCoro::Task<> connectToServer();

  StateContainer& container_;
};

// Shows the connect dialog over the window of `context` and gives true once it connected,
// false when it was dismissed.
QCoro::Task<bool> showConnectServerDialog(QWidget* context, StateContainer& container);

}  // namespace velmora

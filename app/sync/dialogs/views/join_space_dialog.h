#pragma once

#include <QCoroTask>

#include "app/core/state_container.h"
#include "app/sync/dialogs/views/space_dialog.h"

namespace velmora {

// Joins a server team space through the invite link typed into it. Without a server session
// it first asks for the connection, then joins with the link already typed.
class JoinSpaceDialog : public SpaceDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 430;

  explicit JoinSpaceDialog(StateContainer& container, QWidget* parent = nullptr);

 protected:
  void submit() override;

 private:
  QCoro::Task<> joinSpace();

  StateContainer& container_;
  bool connecting_ = false;
};

}  // namespace velmora

#pragma once

#include "app/core/state_container.h"
#include "app/sync/dialogs/views/space_dialog.h"

namespace velmora {

// Makes a local team space with the typed name and makes it current. A name of blanks only
// does nothing.
class NewSpaceDialog : public SpaceDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 420;

  explicit NewSpaceDialog(StateContainer& container, QWidget* parent = nullptr);

 protected:
  void submit() override;

 private:
  StateContainer& container_;
};

}  // namespace velmora

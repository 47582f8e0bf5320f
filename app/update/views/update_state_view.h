#pragma once

#include <QWidget>

#include "app/core/state_container.h"
#include "app/update/update_phase.h"

class QVBoxLayout;

namespace velmora {

class UpdateController;

// A view of the update state that builds its content anew whenever the state or the palette
// changes, and takes no room while it has nothing to show.
class UpdateStateView : public QWidget {
  Q_OBJECT

 public:
  explicit UpdateStateView(StateContainer& container, QWidget* parent = nullptr);

 protected:
  // Fills `layout` (emptied before) for the state; false when there is nothing to show.
  virtual bool build(QVBoxLayout& layout, const UpdateState& state) = 0;
  // Call at the end of the subclass's constructor: the first build needs the subclass.
  void start();
  UpdateController& controller();

 private:
  void rebuild();

  StateContainer& container_;
  QVBoxLayout* layout_;
  Subscription subscription_;
};

}  // namespace velmora

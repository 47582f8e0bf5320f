#pragma once

#include "app/update/views/update_state_view.h"

namespace velmora {

// The strip under the top bar: the deadline while the gate warns (it matters more than a
// failed self-install), else the notice of an offer that could not install itself, else nothing.
class UpdateBanner : public UpdateStateView {
  Q_OBJECT

 public:
  explicit UpdateBanner(StateContainer& container, QWidget* parent = nullptr);

 protected:
  bool build(QVBoxLayout& layout, const UpdateState& state) override;
};

}  // namespace velmora

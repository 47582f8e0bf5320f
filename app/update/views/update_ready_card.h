#pragma once

#include "app/update/views/update_state_view.h"

namespace velmora {

// The corner card of a verified update: install now or when the program closes, or put it
// aside; once scheduled it says that the update comes at the next close.
class UpdateReadyCard : public UpdateStateView {
  Q_OBJECT

 public:
  // Its place in the frame: this far from the right and from the bottom.
  static constexpr int kCornerOffset = 20;

  // Where the card of `cardSize` goes in a frame of `hostSize`.
  static QPoint cornerPosition(QSize hostSize, QSize cardSize) {
    return {hostSize.width() - kCornerOffset - cardSize.width(), hostSize.height() - kCornerOffset - cardSize.height()};
  }

  explicit UpdateReadyCard(StateContainer& container, QWidget* parent = nullptr);

  // The card's wrapped texts decide its height at its one width.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  bool build(QVBoxLayout& layout, const UpdateState& state) override;
};

}  // namespace velmora

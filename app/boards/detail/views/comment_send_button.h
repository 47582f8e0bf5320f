#pragma once

#include "app/boards/detail/views/detail_look.h"

namespace velmora {

// The send button beside the comment field: filled with the accent under the pointer.
class CommentSendButton : public HoverControl {
  Q_OBJECT

 public:
  explicit CommentSendButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorFade* fade_;
};

}  // namespace velmora

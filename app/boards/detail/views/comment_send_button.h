#pragma once

#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

class ColorFade;

// The send button beside the comment field: filled with the accent under the pointer.
class CommentSendButton : public HoverAwareWidget {
  Q_OBJECT

 public:
  explicit CommentSendButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ColorFade* fade_;
};

}  // namespace velmora

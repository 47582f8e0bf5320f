#pragma once

#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// The small plus button of day columns and board columns: the plus glyph at 14 px inside 4 px
// of padding, in the accent while the pointer is over it, else muted.
class AddButton : public HoverAwareWidget {
  Q_OBJECT

 public:
  explicit AddButton(const QString& tooltip, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace velmora

#pragma once

#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// The header's bordered "today" button, 16 × 10 px of padding, the hover colour under the pointer.
class TodayButton : public HoverAwareWidget {
  Q_OBJECT

 public:
  explicit TodayButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace velmora

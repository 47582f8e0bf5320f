#pragma once

#include "app/ui/icons.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// A square header button with a chevron: 18 px icon inside 10 px on every side, a 1 px border,
// the hover colour under the pointer.
class CalendarArrowButton : public HoverAwareWidget {
  Q_OBJECT

 public:
  explicit CalendarArrowButton(icons::Icon icon, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  icons::Icon icon_;
};

// Paints the bordered, rounded ground that the header buttons share.
void paintCalendarButtonGround(QWidget& button, bool hovered);

}  // namespace velmora

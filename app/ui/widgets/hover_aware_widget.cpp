#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

HoverAwareWidget::HoverAwareWidget(QWidget* parent) : QWidget(parent) {}

void HoverAwareWidget::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  setHoverFlag(true);
}

void HoverAwareWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  setHoverFlag(false);
}

void HoverAwareWidget::hoverChanged() { update(); }

void HoverAwareWidget::setHoverFlag(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  hoverChanged();
}

}  // namespace velmora

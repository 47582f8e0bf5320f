#include "app/ui/presence/views/peer_cursor_hover_layer.h"

#include <QEvent>
#include <QRegion>

namespace velmora {

PeerCursorHoverPad::PeerCursorHoverPad(std::function<void(bool)> onHover, QWidget* layer)
    : HoverAwareWidget(layer), onHover_(std::move(onHover)) {
  setAttribute(Qt::WA_NoSystemBackground);
}

bool PeerCursorHoverPad::event(QEvent* event) {
  const bool handled = HoverAwareWidget::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (auto* layer = qobject_cast<PeerCursorHoverLayer*>(parentWidget())) layer->refreshMaskSoon();
      break;
    default:
      break;
  }
  return handled;
}

void PeerCursorHoverPad::hoverChanged() {
  if (onHover_) onHover_(isHovered());
}

PeerCursorHoverLayer::PeerCursorHoverLayer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void PeerCursorHoverLayer::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  refreshMask();
}

void PeerCursorHoverLayer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  refreshMask();
}

// Every pointer's pad moves on each step of its glide: with many pointers, a mask made anew per
// move costs their number squared per frame. One mask per turn of the event loop follows them all.
void PeerCursorHoverLayer::refreshMaskSoon() {
  if (maskQueued_) return;
  maskQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        maskQueued_ = false;
        refreshMask();
      },
      Qt::QueuedConnection);
}

void PeerCursorHoverLayer::refreshMask() {
  if (refreshing_) return;
  refreshing_ = true;
  QRegion region;
  for (QWidget* pad : findChildren<PeerCursorHoverPad*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!pad->isHidden()) region += pad->geometry();
  }
  region &= rect();
  // An empty mask would mean no mask at all, which takes the pointer everywhere.
  if (!active_ || region.isEmpty()) {
    hide();
  } else {
    setMask(region);
    show();
  }
  refreshing_ = false;
}

}  // namespace velmora

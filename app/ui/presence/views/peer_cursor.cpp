/*
 * Moves and fades one pointer widget and keeps its hover pad, a child of another widget, lined up
 * with it. `setLook` feeds two animated values, whose callbacks run `place` and `applyOpacity`;
 * the view's own tag growth also leads to `place`.
 */
#include "app/ui/presence/views/peer_cursor.h"

#include <QGraphicsOpacityEffect>

#include "app/ui/presence/views/peer_cursor_hover_layer.h"

namespace velmora {

PeerCursor::PeerCursor(PeerCursorHoverLayer* hoverLayer, QWidget* overlay)
    : QWidget(overlay),
      view_(new PeerCursorView(this)),
      effect_(new QGraphicsOpacityEffect(this)),
      point_(this, kMoveMs, QEasingCurve(QEasingCurve::Linear), QPointF(), [this] { place(); }),
      opacity_(this, kFadeMs, QEasingCurve(QEasingCurve::Linear), 0.0, [this] { applyOpacity(); }) {
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGraphicsEffect(effect_);
  if (hoverLayer) {
    pad_ = new PeerCursorHoverPad([this](bool hovered) { view_->setHovered(hovered && fresh_); }, hoverLayer);
    pad_->hide();
  }
  connect(view_, &PeerCursorView::hoverAreaChanged, this, [this] { place(); });
  hide();
}

// The pad belongs to the hover layer, not to this widget, so it must be deleted here. If the layer
// went first, the QPointer is null and the delete does nothing.
PeerCursor::~PeerCursor() { delete pad_.data(); }

void PeerCursor::setLook(const PeerCursorLook& look) {
  view_->setPerson(look.person);
  view_->setScale(look.scale);
  resize(view_->size());
  // The first point is taken at once; otherwise a new pointer would glide in from the overlay's
  // origin.
  if (!placed_) {
    placed_ = true;
    point_.jumpTo(look.point);
  } else {
    point_.animateTo(look.point);
  }
  fresh_ = look.fresh;
  if (fresh_) {
    opacity_.jumpTo(1.0);
  } else {
    view_->setHovered(false);
    opacity_.animateTo(0.0);
  }
  // Scale and freshness can change while the point stays put, and both affect the pad, so it is
  // placed here too.
  place();
}

bool PeerCursor::isHoverable() const { return fresh_ && pad_ && !pad_->isHidden(); }

void PeerCursor::place() {
  const QPointF topLeft = point_.value() - view_->tip();
  move(topLeft.toPoint());
  if (!pad_) return;
  // The layer shares the overlay's geometry, so overlay coordinates fit the pad. Its rectangle is
  // rounded outwards to cover the whole hover area.
  pad_->setGeometry(view_->hoverArea().translated(topLeft).toAlignedRect());
  pad_->setVisible(fresh_);
}

void PeerCursor::applyOpacity() {
  const qreal opacity = opacity_.value();
  // The effect draws through an offscreen picture, so it only runs while the pointer is see-through.
  effect_->setEnabled(opacity < 1);
  effect_->setOpacity(opacity);
  setVisible(opacity > 0);
}

}  // namespace velmora

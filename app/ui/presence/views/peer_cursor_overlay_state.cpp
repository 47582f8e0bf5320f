/*
 * Holds the clamped scale and owns the repeating timer that drives rebuilds.
 */
#include "app/ui/presence/views/peer_cursor_overlay_state.h"

#include "app/ui/presence/views/peer_cursor_rules.h"

namespace velmora {

PeerCursorOverlayState::PeerCursorOverlayState(PeerCursorTiming timing, std::function<void()> rebuild)
    : timing_(std::move(timing)), rebuild_(std::move(rebuild)) {}

void PeerCursorOverlayState::setZoom(qreal zoom) { scale_ = peerCursorScale(zoom); }

void PeerCursorOverlayState::startTicking() {
  // Each rebuild calls this, so a running timer is kept instead of starting its second over.
  if (tick_) return;
  tick_ = timing_.timers(kTick, true, [this] {
    if (rebuild_) rebuild_();
  });
}

}  // namespace velmora

/*
 * Builds the pointer layer with a fixed scale; Qt sends it no mouse events and fills no
 * background.
 */
#include "app/sync/views/peer_cursor_overlay.h"

namespace velmora {

PeerCursorOverlay::PeerCursorOverlay(std::string docId, DocumentToLayer map, qreal scale, QWidget* parent)
    : QWidget(parent), docId_(std::move(docId)), map_(std::move(map)), scale_(scale) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

}  // namespace velmora

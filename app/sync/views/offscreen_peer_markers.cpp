/*
 * Builds the marker layer so that mouse events pass to the view below and Qt fills no background
 * over it.
 */
#include "app/sync/views/offscreen_peer_markers.h"

namespace velmora {

OffscreenPeerMarkers::OffscreenPeerMarkers(std::string docId, VisibleArea visibleArea, OnTap onTap, QWidget* parent)
    : QWidget(parent), docId_(std::move(docId)), visibleArea_(std::move(visibleArea)), onTap_(std::move(onTap)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

}  // namespace velmora

/*
 * Keeps a set of edge pills in step with the peers whose pointers lie outside the visible part of
 * the document. The constructor, a new document id, a parent resize and both watched providers
 * lead to `refresh`, which first lists the wanted pills and then matches them by client id against
 * the widgets in `byClient_`. The geometry of the reused and new pills adds up to the layer's
 * mask, and leftover pills are removed. `order_` and `byClient_` are rewritten together there,
 * which is what lets `markers` look ids up with `at`.
 */
#include "app/ui/presence/views/offscreen_peer_markers.h"

#include <QEvent>
#include <QRegion>

#include <optional>

#include "app/model/colours/member_color.h"
#include "app/model/members/mention_rules.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/presence/presence_provider.h"
#include "app/ui/presence/views/offscreen_peer_marker.h"

namespace velmora {

OffscreenPeerMarkers::OffscreenPeerMarkers(StateContainer& container, std::string docId, VisibleArea visibleArea,
                                           OnTap onTap, QWidget* parent)
    : QWidget(parent),
      container_(container),
      docId_(std::move(docId)),
      visibleArea_(std::move(visibleArea)),
      onTap_(std::move(onTap)) {
  setAttribute(Qt::WA_NoSystemBackground);
  if (parent) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }
  auto again = [this](const auto&) { refresh(); };
  watches_.push_back(container_.listen(presenceProvider, again));
  watches_.push_back(container_.listen(activeSpaceProvider, again));
  refresh();
}

void OffscreenPeerMarkers::setDocId(std::string docId) {
  if (docId == docId_) return;
  docId_ = std::move(docId);
  refresh();
}

bool OffscreenPeerMarkers::eventFilter(QObject* watched, QEvent* event) {
  // The pills' places depend on the parent's size, so a resize needs them worked out again as well
  // as a new geometry.
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    refresh();
  }
  return QWidget::eventFilter(watched, event);
}

void OffscreenPeerMarkers::refresh() {
  struct Wanted {
    std::int64_t clientId;
    OffscreenPeerMarker::Inputs inputs;
  };
  std::vector<Wanted> wanted;
  const QSizeF viewSize(parentWidget() ? parentWidget()->size() : size());
  const std::optional<Space>& space = container_.read(activeSpaceProvider);
  // If one of these conditions fails, `wanted` stays empty, and the second half then removes the
  // old pills and hides the layer. Testing `visibleArea_` also guards the call below, since
  // calling an empty std::function throws.
  if (space && !space->isPersonal() && space->remoteId() && !viewSize.isEmpty() && visibleArea_) {
    const QRectF visible = visibleArea_(viewSize);
    for (const PeerPresence& peer : peersOnDocument(container_.read(presenceProvider), *space->remoteId(), docId_)) {
      if (!peer.cursor) continue;
      const QPointF cursor(peer.cursor->x, peer.cursor->y);
      if (isInsideVisibleArea(visible, cursor)) continue;
      wanted.push_back({peer.clientId,
                        {.firstName = firstNameWord(QString::fromStdString(peer.name)),
                         .color = memberColor(*space, peer.userId),
                         .edge = markerEdge(visible, cursor),
                         .borderPosition = markerBorderPosition(viewSize, visible, cursor),
                         .angle = markerAngle(visible, cursor),
                         .viewSize = viewSize,
                         .cursor = cursor}});
    }
  }

  // Markers are kept per client, so the one being clicked survives the rebuild its tap causes.
  std::map<std::int64_t, OffscreenPeerMarker*> kept;
  order_.clear();
  QRegion taken;
  for (Wanted& entry : wanted) {
    OffscreenPeerMarker* marker = nullptr;
    if (const auto found = byClient_.find(entry.clientId); found != byClient_.end()) {
      marker = found->second;
      // Taking reused entries out leaves the departed clients behind in `byClient_`. With 1 and 2
      // known and 2 and 3 wanted, 2 is reused, 3 is created and 1 is left for the removal loop.
      byClient_.erase(found);
      marker->setInputs(std::move(entry.inputs));
    } else {
      marker = new OffscreenPeerMarker(std::move(entry.inputs), [this](QPointF point) { tapPeer(point); }, this);
    }
    marker->show();
    marker->raise();
    kept[entry.clientId] = marker;
    order_.push_back(entry.clientId);
    // Read only after the inputs are set, because they resize and move the pill.
    taken += marker->geometry();
  }
  for (auto& [clientId, gone] : byClient_) {
    // Deletion waits for the event loop, so a pill whose own mouse handler led here is not
    // destroyed while that handler still runs.
    gone->hide();
    gone->deleteLater();
  }
  byClient_ = std::move(kept);

  // Outside its markers the layer lets the pointer through to the view below.
  if (taken.isEmpty()) {
    clearMask();
    hide();
  } else if (parentWidget()) {
    setMask(taken);
    show();
  }
}

std::vector<OffscreenPeerMarker*> OffscreenPeerMarkers::markers() const {
  std::vector<OffscreenPeerMarker*> shown;
  for (const std::int64_t clientId : order_) shown.push_back(byClient_.at(clientId));
  return shown;
}

}  // namespace velmora

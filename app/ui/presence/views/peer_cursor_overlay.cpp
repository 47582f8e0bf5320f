/*
 * Turns the presence list into one `PeerCursor` child per client and keeps a sibling hover layer
 * aligned with this widget. `rebuild` is the centre: provider changes, `setView`, the host and the
 * periodic tick lead to it, and it reuses cursors by client id so that their glides and fades
 * carry on. When there is nothing to draw, `hideAll` drops the cursors and stops the tick. `event`
 * passes moves, visibility, stacking and parent changes on to the hover layer, whose pads rely on
 * sharing this widget's coordinates.
 */
#include "app/ui/presence/views/peer_cursor_overlay.h"

#include <QEvent>

#include <algorithm>

#include "app/model/colours/member_color.h"
#include "app/model/interfaces/avatar_images.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/presence/presence_provider.h"
#include "app/ui/presence/views/peer_cursor.h"
#include "app/ui/presence/views/peer_cursor_hover_layer.h"
#include "app/ui/presence/views/peer_cursor_rules.h"
#include "app/ui/widgets/avatar.h"

namespace velmora {
namespace {

// Merges two sources: the peer gives the name and user id, while the matching member entry adds
// email and avatar. Without a matching member those two stay unset and the peer's name is used as
// it is, even if empty.
PeerCursorPerson peerCursorPersonOf(const Space& space, const PeerPresence& peer) {
  PeerCursorPerson person;
  person.name = QString::fromStdString(peer.name);
  person.color = memberColor(space, peer.userId);
  if (!peer.userId.empty()) person.userId = QString::fromStdString(peer.userId);
  const auto matches = matchesUserId(peer.userId);
  const auto member = std::ranges::find_if(space.members(), matches);
  if (member != space.members().end()) {
    person.email = QString::fromStdString(member->email());
    if (member->avatar()) person.avatar = QString::fromStdString(*member->avatar());
    // A peer that has not told its name yet is still known by its member entry.
    if (person.name.isEmpty()) person.name = QString::fromStdString(member->name());
  }
  return person;
}

}  // namespace

PeerCursorOverlay::PeerCursorOverlay(StateContainer& container, std::optional<std::string> docId, DocumentToLayer map,
                                     qreal zoom, QWidget* parent, PeerCursorTiming timing)
    : QWidget(parent),
      container_(container),
      docId_(std::move(docId)),
      map_(std::move(map)),
      state_(std::move(timing), [this] { rebuild(); }) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  // The scale and the hover layer must be in place before the first `rebuild`, since new cursors
  // take both from here.
  state_.setZoom(zoom);
  if (parent) hoverLayer_ = new PeerCursorHoverLayer(parent);
  watches_.push_back(container_.listen(presenceProvider, [this](const auto&) { rebuild(); }));
  watches_.push_back(container_.listen(activeSpaceProvider, [this](const auto&) { rebuild(); }));
  rebuild();
}

// The hover layer is a child of the parent widget, so it is deleted by hand. Its pads go with it,
// and the cursors, destroyed later as children of this widget, then find their pad pointers null.
PeerCursorOverlay::~PeerCursorOverlay() {
  state_.stopTicking();
  delete hoverLayer_.data();
}

void PeerCursorOverlay::setView(std::optional<std::string> docId, qreal zoom) {
  docId_ = std::move(docId);
  state_.setZoom(zoom);
  rebuild();
}

std::vector<PeerCursor*> PeerCursorOverlay::cursors() const {
  std::vector<PeerCursor*> list;
  for (std::int64_t clientId : order_) list.push_back(cursors_.at(clientId));
  return list;
}

PeerCursor* PeerCursorOverlay::cursorOf(std::int64_t clientId) const {
  const auto found = cursors_.find(clientId);
  return found == cursors_.end() ? nullptr : found->second;
}

void PeerCursorOverlay::hideAll() {
  state_.stopTicking();
  for (const auto& [clientId, cursor] : cursors_) delete cursor;
  cursors_.clear();
  order_.clear();
  hide();
}

void PeerCursorOverlay::rebuild() {
  const std::optional<Space>& space = container_.read(activeSpaceProvider);
  if (!space || space->isPersonal() || !space->remoteId() || !docId_) return hideAll();
  std::vector<PeerPresence> peers = peersOnDocument(container_.read(presenceProvider), *space->remoteId(), docId_);
  std::erase_if(peers, [](const PeerPresence& peer) { return !peer.cursor; });
  if (peers.empty()) return hideAll();

  // Read once, so that the peers in one pass are judged against the same moment.
  const DateTime now = state_.now();
  std::map<std::int64_t, PeerCursor*> kept;
  order_.clear();
  for (const PeerPresence& peer : peers) {
    // The first entry has already left `cursors_`, so a repeat would otherwise create a second
    // widget and overwrite the first in `kept`.
    if (kept.contains(peer.clientId)) continue;  // a client listed twice draws once
    PeerCursor* cursor = cursorOf(peer.clientId);
    if (cursor) {
      cursors_.erase(peer.clientId);
    } else {
      cursor = new PeerCursor(hoverLayer_, this);
      cursor->view()->avatar()->setServerPictures(avatarImages(container_));
    }
    cursor->setLook(PeerCursorLook{
        .person = peerCursorPersonOf(*space, peer),
        .point = toLayer(QPointF(peer.cursor->x, peer.cursor->y)),
        .scale = state_.scale(),
        .fresh = isPeerCursorFresh(peer.seenAt, now),
    });
    cursor->raise();  // later entries of the list draw on top
    kept[peer.clientId] = cursor;
    order_.push_back(peer.clientId);
  }
  // Reused cursors were erased above, so what remains belongs to clients no longer listed.
  for (const auto& [clientId, cursor] : cursors_) delete cursor;
  cursors_ = std::move(kept);
  show();
  // Stale pointers stay in the list and keep the tick going; a repeated call leaves a running tick
  // alone.
  state_.startTicking();
}

bool PeerCursorOverlay::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      if (hoverLayer_) hoverLayer_->setGeometry(geometry());
      break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Show:
    case QEvent::Hide:
      // Asks for the actual visibility instead of trusting the event type, because a widget that
      // is shown inside a hidden parent is still not visible.
      if (hoverLayer_) hoverLayer_->setActive(isVisible());
      break;
    case QEvent::ZOrderChange:
      followWithHoverLayer();
      break;
    case QEvent::ParentChange:
      // An overlay created without a parent has no hover layer until it gains one.
      if (!hoverLayer_ && parentWidget()) hoverLayer_ = new PeerCursorHoverLayer(parentWidget());
      if (hoverLayer_ && hoverLayer_->parentWidget() != parentWidget()) hoverLayer_->setParent(parentWidget());
      if (hoverLayer_) {
        hoverLayer_->setGeometry(geometry());
        followWithHoverLayer();
      }
      break;
    default:
      break;
  }
  return handled;
}

// Qt keeps child widgets in stacking order, the last on top. The search takes the first widget
// after this one, skipping the hover layer itself and separate windows. With children view,
// overlay, toolbar, layer, it finds the toolbar and puts the layer just under it; with nothing
// above, the layer is raised to the top.
void PeerCursorOverlay::followWithHoverLayer() {
  if (!hoverLayer_ || !parentWidget()) return;
  // The layer goes right above this overlay, so views the host stacks above both stay on top.
  const QObjectList& siblings = parentWidget()->children();
  const qsizetype self = siblings.indexOf(this);
  QWidget* above = nullptr;
  for (qsizetype i = self + 1; i < siblings.size(); ++i) {
    auto* widget = qobject_cast<QWidget*>(siblings.at(i));
    if (widget && widget != hoverLayer_ && !widget->isWindow()) {
      above = widget;
      break;
    }
  }
  if (above) {
    hoverLayer_->stackUnder(above);
  } else {
    hoverLayer_->raise();
  }
}

}  // namespace velmora

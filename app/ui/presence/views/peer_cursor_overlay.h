#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/ui/presence/views/peer_cursor_hover_layer.h"
#include "app/ui/presence/views/peer_cursor_overlay_state.h"

namespace velmora {

class PeerCursor;

// The pointers of the other members on a document, drawn over the view that shows it. It never
// takes the pointer itself: only the avatar rows of live pointers do, through a hover layer kept
// right above it. In the personal space, without an active space or with no pointer to show it
// is hidden.
class PeerCursorOverlay : public QWidget {
  Q_OBJECT

 public:
  using DocumentToLayer = std::function<QPointF(QPointF)>;

  // `map` turns a point of the document into one of this overlay; `zoom` is the host's.
  PeerCursorOverlay(StateContainer& container, std::optional<std::string> docId, DocumentToLayer map, qreal zoom,
                    QWidget* parent = nullptr, PeerCursorTiming timing = {});
  ~PeerCursorOverlay() override;

  const std::optional<std::string>& docId() const { return docId_; }
  QPointF toLayer(QPointF point) const { return map_ ? map_(point) : point; }
  qreal scale() const { return state_.scale(); }
  bool isTicking() const { return state_.isTicking(); }

  // For hosts whose document or zoom change; each rebuilds.
  void setView(std::optional<std::string> docId, qreal zoom);
  // Places the pointers again, for a host whose mapping moved (a scroll, a pan).
  void rebuild();

  // The pointers in the order of the presence list.
  std::vector<PeerCursor*> cursors() const;
  PeerCursor* cursorOf(std::int64_t clientId) const;
  PeerCursorHoverLayer* hoverLayer() const { return hoverLayer_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void hideAll();
  void followWithHoverLayer();

  StateContainer& container_;
  std::optional<std::string> docId_;
  DocumentToLayer map_;
  PeerCursorOverlayState state_;
  QPointer<PeerCursorHoverLayer> hoverLayer_;
  std::map<std::int64_t, PeerCursor*> cursors_;
  std::vector<std::int64_t> order_;
  std::vector<Subscription> watches_;
};

}  // namespace velmora

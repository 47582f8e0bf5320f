#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "app/ui/presence/views/peer_cursor_view.h"
#include "app/ui/widgets/animated_value.h"

class QGraphicsOpacityEffect;

namespace velmora {

class PeerCursorHoverLayer;
class PeerCursorHoverPad;

// What one member's pointer shows at a build.
struct PeerCursorLook {
  PeerCursorPerson person;
  QPointF point;  // the tip, in the overlay's coordinates
  qreal scale = 1;
  bool fresh = true;
};

// One member's pointer in the overlay. It glides to each new point, shows at once when the
// member is live and fades out when their messages stop; a faded one takes no pointer.
class PeerCursor : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMoveMs = 80;
  static constexpr int kFadeMs = 200;

  // The avatar row's pad lives on `hoverLayer`, so that only it takes the pointer.
  PeerCursor(PeerCursorHoverLayer* hoverLayer, QWidget* overlay);
  ~PeerCursor() override;

  void setLook(const PeerCursorLook& look);

  bool isFresh() const { return fresh_; }
  qreal opacity() const { return opacity_.value(); }
  // The tip where it is drawn now, in the overlay's coordinates (mid-glide too).
  QPointF point() const { return point_.value(); }
  bool isHoverable() const;
  PeerCursorView* view() const { return view_; }
  PeerCursorHoverPad* hoverPad() const { return pad_; }

 private:
  void place();
  void applyOpacity();

  PeerCursorView* view_;
  QPointer<PeerCursorHoverPad> pad_;
  QGraphicsOpacityEffect* effect_;
  AnimatedValue<QPointF> point_;
  AnimatedValue<qreal> opacity_;
  bool fresh_ = false;
  bool placed_ = false;
};

}  // namespace velmora

#pragma once

#include <QWidget>

#include <functional>

#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// The spot over one drawn pointer's avatar row that takes the local pointer.
class PeerCursorHoverPad : public HoverAwareWidget {
  Q_OBJECT

 public:
  PeerCursorHoverPad(std::function<void(bool)> onHover, QWidget* layer);

 protected:
  bool event(QEvent* event) override;
  void hoverChanged() override;

 private:
  std::function<void(bool)> onHover_;
};

// Sits right above the pointer overlay and takes the pointer only over the avatar rows of live
// pointers: its mask is the union of their pads, so everything else reaches the view below. The
// pointers themselves are drawn by the overlay, which never takes the pointer.
class PeerCursorHoverLayer : public QWidget {
  Q_OBJECT

 public:
  explicit PeerCursorHoverLayer(QWidget* parent);

  // Whether the overlay is on show; the layer shows only then, and only with a pad to hover.
  void setActive(bool active);
  // Recomputes the mask from the pads on show.
  void refreshMask();
  // The same once the event loop turns, for all the pads that moved until then.
  void refreshMaskSoon();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool active_ = false;
  bool refreshing_ = false;
  bool maskQueued_ = false;
};

}  // namespace velmora

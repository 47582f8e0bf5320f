#pragma once

#include <QSizeF>
#include <QWidget>

#include "app/core/state_container.h"
#include "app/shell/sidebar/views/sidebar_actions.h"
#include "app/ui/widgets/animated_value.h"

namespace velmora {

class AppRouter;
class SidebarLayerFade;
class SidebarPanelContent;
class SidebarRail;

// The sidebar's floating box at the top left of the page area, 12 px from its edges: the rail
// while closed (56 × 203), the full-height panel while open (280 wide). The box glides between
// the two over 180 ms; both layers inside it are laid out at their final sizes and only
// clipped by the box, so nothing reflows while it moves, and both stay built. The widget fills
// the page area but takes the pointer only over the box.
class SidebarPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kInset = 12;
  static constexpr int kOpenWidth = 280;
  static constexpr int kBoxAnimationMs = 180;
  static constexpr qreal kRadius = 14;

  SidebarPanel(StateContainer& container, AppRouter& router, SidebarActions actions, QWidget* parent = nullptr);

  // The box as drawn now, in this widget's coordinates.
  QRect boxRect() const;
  SidebarRail* rail() const { return rail_; }
  SidebarPanelContent* content() const { return content_; }
  SidebarLayerFade* railLayer() const { return railLayer_; }
  SidebarLayerFade* panelLayer() const { return panelLayer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSizeF targetBoxSize() const;
  int availableHeight() const;
  void follow(bool open);
  void placeBox();

  StateContainer& container_;
  bool open_;
  AnimatedValue<QSizeF> box_;
  QWidget* clip_;
  QWidget* outline_;
  SidebarRail* rail_;
  SidebarPanelContent* content_;
  SidebarLayerFade* railLayer_;
  SidebarLayerFade* panelLayer_;
  Subscription openSubscription_;
  Subscription paletteSubscription_;
};

}  // namespace velmora

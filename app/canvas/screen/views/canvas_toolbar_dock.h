#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "app/canvas/toolbar/views/canvas_toolbar.h"
#include "app/core/state_container.h"

class QVariantAnimation;
class QWidget;

namespace velmora {

// Holds the canvas toolbar over the canvas area: its panel 16 px from the top and 80 px from the
// left, or 304 px while the full sidebar panel is open, gliding between the two. The toolbar's
// flags and operations come from the page at every rebuild, and again whenever the undo history
// changes, which no rebuild follows.
class CanvasToolbarDock : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTop = 16;
  static constexpr int kLeft = 80;
  static constexpr int kLeftBesideSidebar = 304;
  static constexpr int kMoveMs = 180;

  using InputsSource = std::function<CanvasToolbar::Inputs()>;

  CanvasToolbarDock(StateContainer& container, QWidget* area, InputsSource inputs);
  ~CanvasToolbarDock() override;

  CanvasToolbar* toolbar() const { return toolbar_; }
  // Takes the page's inputs again.
  void refresh();
  // Where the panel's left edge is now; the canvas's other toolbars line up with it.
  double left() const { return left_; }
  QVariantAnimation* moveAnimation() const { return move_; }

 signals:
  void leftChanged(double left);

 private:
  void place();
  void sidebarChanged(bool open);

  InputsSource inputs_;
  CanvasToolbar* toolbar_;
  QVariantAnimation* move_;
  double left_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace velmora

#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/resting_tooltip.h"
#include "app/weekplan/screen/week_navigation.h"

namespace velmora {

// The "week | month | year" segments in the page header. A click on a segment reports its level;
// the current one does nothing. A Tab stop, where Left and Right step the level. A new level glides in over 150 ms. Its tooltip shows once the
// pointer has rested on it for 600 ms (Qt's own tooltips wait as long as the style says).
class ZoomSwitch : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kAnimationMs = 150;
  static constexpr int kTooltipDelayMs = 600;

  ZoomSwitch(CalendarZoom zoom, std::function<void(CalendarZoom)> onChanged, QWidget* parent = nullptr);

  CalendarZoom zoom() const { return zoom_; }
  // Glides to the switch's level from `position` (see selectionPosition), where the switch it
  // replaces stood.
  void glideFrom(qreal position);
  // Where the selected box stands: 0 week, 1 month, 2 year, between while it glides.
  qreal selectionPosition() const { return selection_.value(); }
  bool isAnimating() const { return selection_.isRunning(); }

  // The rest timer of the tooltip; it runs while the pointer rests on the switch.
  const QTimer& tooltipTimer() const;
  // Shows the tooltip under the pointer, as the timer does when it runs out.
  void showRestingTooltip();

  QRect segmentRect(CalendarZoom zoom) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // Left and Right pick the level beside the current one, as a click on its segment does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRectF selectionRect() const;

  CalendarZoom zoom_;
  std::function<void(CalendarZoom)> onChanged_;
  AnimatedValue<qreal> selection_;
  RestingTooltip* tooltip_;
};

}  // namespace velmora

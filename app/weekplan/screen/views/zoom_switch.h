#pragma once

#include <QRect>
#include <QWidget>

#include <array>
#include <functional>

#include "app/weekplan/screen/week_navigation.h"

namespace velmora {

// The "week | month | year" segments in the page header. A click on a segment reports its level;
// the current one does nothing.
class ZoomSwitch : public QWidget {
  Q_OBJECT

 public:
  ZoomSwitch(CalendarZoom zoom, std::function<void(CalendarZoom)> onChanged, QWidget* parent = nullptr);

  CalendarZoom zoom() const { return zoom_; }
  QRect segmentRect(CalendarZoom zoom) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  CalendarZoom zoom_;
  std::function<void(CalendarZoom)> onChanged_;
};

}  // namespace velmora

#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "app/ui/widgets/animated_value.h"

namespace velmora {

// The zoom as a percentage between the toolbar's zoom buttons; a click goes back to 100 %.
class ZoomLabel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 56;

  ZoomLabel(double zoom, std::function<void()> onReset, QWidget* parent = nullptr);

  QString text() const;
  void setZoom(double zoom);
  QSize sizeHint() const override { return {kWidth, 32}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void setHovered(bool hovered);

  double zoom_;
  std::function<void()> onReset_;
  bool hovered_ = false;
  AnimatedValue<qreal> hover_;
};

}  // namespace velmora

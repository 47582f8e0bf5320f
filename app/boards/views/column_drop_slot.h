#pragma once

#include <QWidget>

#include "app/ui/widgets/animated_value.h"

namespace velmora {

// The gap marker between two columns: while open it widens to 20 px (with 8 px kept at its
// right) around a glowing accent bar, showing where a dragged column lands.
class ColumnDropSlot : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kOpenWidth = 20;
  static constexpr int kMargin = 8;
  static constexpr int kBarWidth = 4;

  explicit ColumnDropSlot(QWidget* parent = nullptr);

  void setActive(bool active);
  bool isActive() const { return active_; }
  // The width it takes in the row now, its right margin included.
  int occupiedWidth() const;
  qreal progress() const { return progress_.value(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool active_ = false;
  AnimatedValue<qreal> progress_;
};

// The easing of column moves, gaps and the dragged column's fade.
QEasingCurve columnMotionCurve();

}  // namespace velmora

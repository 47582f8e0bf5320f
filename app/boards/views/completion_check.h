#pragma once

#include <QColor>

#include <functional>

#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/hover_aware_widget.h"

class QVariantAnimation;

namespace velmora {

// The bounce of a check that was just completed, at `progress` (0 to 1) of its 360 ms: up to
// 1.35 in the first 35 % (ease-out), back to 1.0 in the rest (ease-out-back, which overshoots).
qreal completionBounceScale(qreal progress);

// The round check at the start of a card's title row. A click only calls onTap; the owner
// decides what completing means. Completing (false to true, never a first build) bounces once.
class CompletionCheck : public HoverAwareWidget {
  Q_OBJECT

 public:
  static constexpr int kDiameter = 15;
  // Room around the circle for the press and bounce scales, which grow past its 15 px.
  static constexpr int kOverflow = 4;

  CompletionCheck(bool completed, std::function<void()> onTap, QWidget* parent = nullptr);

  void setCompleted(bool completed);
  void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
  bool isCompleted() const { return completed_; }
  bool isPressed() const { return pressed_; }

  // The circle's current scale (press × bounce), for the views' tests.
  qreal currentScale() const;
  QRectF circleRect() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverChanged() override;

 private:
  void followTargets();

  bool completed_;
  bool pressed_ = false;
  std::function<void()> onTap_;
  AnimatedValue<QColor> fill_;
  AnimatedValue<QColor> border_;
  AnimatedValue<qreal> tickScale_;
  AnimatedValue<qreal> pressScale_;
  QVariantAnimation* bounce_;
};

}  // namespace velmora

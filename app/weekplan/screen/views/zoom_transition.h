#pragma once

#include <QPixmap>
#include <QWidget>

#include "app/ui/widgets/animated_value.h"

namespace velmora {

// The switch between two calendar views: widgets cannot scale, so it paints pictures of both,
// the incoming one fading in from a scale of s to 1, the outgoing one fading out towards s, over
// 220 ms. It covers the body while it runs and hides itself at the end.
class ZoomTransition : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDurationMs = 220;

  explicit ZoomTransition(QWidget* parent);

  void start(QPixmap outgoing, QPixmap incoming, qreal startScale);
  bool isRunning() const { return progress_.isRunning(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap outgoing_;
  QPixmap incoming_;
  qreal startScale_ = 1.0;
  AnimatedValue<qreal> progress_;
};

}  // namespace velmora

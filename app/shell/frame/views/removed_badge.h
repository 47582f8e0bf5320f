#pragma once

#include <QWidget>

class QVariantAnimation;

namespace velmora {

// The red badge of the "You were removed" dialog, 96 × 96: a ring that grows and fades, a
// faint disc, and the icon that slides in from the centre. It plays once, over 1.4 s, from
// the moment it is first shown.
class RemovedBadge : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 96;

  explicit RemovedBadge(QWidget* parent = nullptr);

  // Where the animation stands, from 0 to 1.
  qreal progress() const;
  // The ring's growth d and the icon's entry f at a moment t of the animation.
  static qreal ringCurve(qreal t);
  static qreal iconCurve(qreal t);

  QSize sizeHint() const override { return {kSide, kSide}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QVariantAnimation* animation_;
  bool started_ = false;
};

}  // namespace velmora

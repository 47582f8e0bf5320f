#pragma once

#include <QWidget>

#include <limits>

class QVariantAnimation;

namespace velmora {

// A grey placeholder box that pulses softly while something loads: its opacity eases from 0.45
// up to 0.9 and back, 2.2 s for a full pulse. Each box runs its own animation from when it is
// first shown, repaints only itself, and stops when hidden.
class SkeletonBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kFullWidth = std::numeric_limits<qreal>::infinity();
  static constexpr int kHalfPulseMs = 1100;

  // A width of kFullWidth takes what the parent gives; a finite one is the most the box takes.
  SkeletonBox(qreal width, qreal height, qreal radius, QWidget* parent = nullptr);

  // The opacity `elapsedMs` into the pulse.
  static qreal opacityAt(int elapsedMs);

  qreal opacity() const { return opacity_; }
  bool isPulsing() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  qreal width_;
  qreal height_;
  qreal radius_;
  qreal opacity_;
  QVariantAnimation* pulse_ = nullptr;
};

}  // namespace velmora

#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace velmora {

// A continuous slider with its value beside it. The thumb rests at the value kept within the
// range, while the label shows the value itself, so a value set elsewhere beyond the range is
// not hidden. Moving reports every new value; pressing and releasing report the drag's start
// and end, so the canvas can make the whole drag one undo step.
class InspectorSlider : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLabelWidth = 24;
  static constexpr int kHeight = 24;
  static constexpr int kThumbRadius = 6;
  static constexpr int kHaloRadius = 12;
  static constexpr qreal kTrackHeight = 3;

  struct Inputs {
    double value = 0;
    double minimum = 0;
    double maximum = 1;
    int width = 100;
    std::function<void(double)> onChange{};
    std::function<void()> onStart{};
    std::function<void()> onEnd{};
  };

  explicit InspectorSlider(Inputs inputs, QWidget* parent = nullptr);

  // A drag under way keeps its thumb where the pointer put it.
  void setInputs(Inputs inputs);
  double position() const { return position_; }
  QString labelText() const;
  bool isDragging() const { return dragging_; }
  // The point of the widget where the thumb stands at that value (kept within the range).
  QPointF pointOf(double value) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  double valueAt(qreal x) const;
  void moveTo(double value);
  void finishDrag();
  qreal runStart() const { return kThumbRadius; }
  qreal runEnd() const { return width() - kLabelWidth - kThumbRadius; }

  Inputs inputs_;
  double position_ = 0;
  bool dragging_ = false;
  qreal grabOffset_ = 0;
};

}  // namespace velmora

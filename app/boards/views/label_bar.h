#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace velmora {

// The small colour bar of one label on a card: 28 × 6 px, corner radius 3.
class LabelBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 28;
  static constexpr int kHeight = 6;

  explicit LabelBar(QColor color, QWidget* parent = nullptr);

  static void paint(QPainter& painter, const QRectF& rect, const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

}  // namespace velmora

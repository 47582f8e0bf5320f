#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace velmora {

// A label as the popover shows it: a rounded box in the label's colour across the width, with
// the name on it in the colour that reads there, cut with an ellipsis. Text and colour are read
// at each paint, so the chip follows typing, picks and theme changes. With `clicked` it shows the
// click cursor and reports left clicks.
class FilledLabelChip : public QWidget {
  Q_OBJECT

 public:
  FilledLabelChip(std::function<QString()> text, std::function<QColor()> fill, int height, qreal radius,
                  std::function<void()> clicked = {}, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<QString()> text_;
  std::function<QColor()> fill_;
  qreal radius_;
  std::function<void()> clicked_;
};

}  // namespace velmora

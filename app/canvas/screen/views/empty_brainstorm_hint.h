#pragma once

#include <functional>

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace velmora {

// Takes the place of the whole canvas while the space has no brainstorm: a picture and an
// invitation; a double click anywhere creates the first brainstorm at that spot.
class EmptyBrainstormHint : public QWidget {
  Q_OBJECT

 public:
  EmptyBrainstormHint(const QString& picturePath, QString text, std::function<void(QPointF)> onCreate,
                      QWidget* parent = nullptr);

  bool isHovered() const { return hovered_; }
  // The picture's width for an area of this width, and whether the area is tall enough for it.
  static double pictureWidthFor(double areaWidth);
  static bool showsPictureAt(double areaHeight) { return areaHeight > 400; }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void setHovered(bool hovered);

  QImage picture_;
  QString text_;
  std::function<void(QPointF)> onCreate_;
  bool hovered_ = false;
  double hoverAmount_ = 0;  // 0 idle … 1 hovered, animated
  QVariantAnimation* hoverAnimation_;
};

}  // namespace velmora

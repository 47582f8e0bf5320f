#pragma once

#include <QColor>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace velmora {

// The program's mark: four nodes around a centre, joined by lines, the right one in violet.
// Drawn at the shorter side of `area`, centred; the strokes keep a minimum width when small.
void paintAppLogo(QPainter& painter, const QSizeF& area, const QColor& color);

class AppLogo : public QWidget {
  Q_OBJECT

 public:
  explicit AppLogo(qreal size, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal size_;
};

}  // namespace velmora

#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace velmora {

// Shows a widget's tooltip once the pointer has rested on it for a set time, in place of Qt's own
// delay: every move over the widget starts the wait again, and leaving or pressing ends it. It is
// a child of the widget, so it goes with it.
class RestingTooltip : public QObject {
  Q_OBJECT

 public:
  RestingTooltip(QWidget* widget, int delayMs);

  const QTimer& restTimer() const { return rest_; }
  // What the timer does once the rest is over.
  void showNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* widget_;
  QTimer rest_;
  bool pointerInside_ = false;
};

}  // namespace velmora

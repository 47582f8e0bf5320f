/*
 * Filters a widget's events to run a single-shot timer that shows its tooltip. Enter and move
 * events start the timer, leaving, hiding or pressing stops it, and showNow checks the state again
 * before it shows the text.
 */
#include "app/ui/widgets/resting_tooltip.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace velmora {

RestingTooltip::RestingTooltip(QWidget* widget, int delayMs) : QObject(widget), widget_(widget) {
  rest_.setSingleShot(true);
  rest_.setInterval(delayMs);
  connect(&rest_, &QTimer::timeout, this, &RestingTooltip::showNow);
  // Without tracking, moves arrive only while a button is held, so resting could not be noticed.
  widget_->setMouseTracking(true);
  widget_->installEventFilter(this);
}

void RestingTooltip::showNow() {
  rest_.stop();
  if (!pointerInside_ || !widget_->isVisible() || widget_->toolTip().isEmpty()) return;
  QToolTip::showText(QCursor::pos(), widget_->toolTip(), widget_);
}

bool RestingTooltip::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ToolTip:
      return true;  // the rest timer shows it instead
    case QEvent::Enter:
    case QEvent::MouseMove:
      pointerInside_ = true;
      // A move while a tooltip is already up does not start a new wait.
      if (!QToolTip::isVisible()) rest_.start();
      break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
      // After a press the pointer is still over the widget, so the flag stays true; leaving or
      // hiding clears it.
      pointerInside_ = event->type() == QEvent::MouseButtonPress;
      rest_.stop();
      QToolTip::hideText();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace velmora

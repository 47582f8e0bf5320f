/*
 * Runs a drag on an application-wide event filter. start cancels the drag before it, builds the
 * new one and plays its first move; from then on mouse moves go to moveTo, which tells the
 * targets, and a release or a cancel ends in finish. Targets and the finished callback may rebuild
 * views, so widgets are held in QPointers and checked again after such calls.
 */
#include "app/ui/drag/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "app/ui/drag/drag_pointer_report.h"
#include "app/ui/drag/drop_target.h"

namespace velmora {

namespace {
// At most one drag runs at a time. The drag is a child of its window, so this pointer clears
// itself if the window is deleted with the drag still going.
QPointer<WindowDrag> running;

DropTarget* asTarget(QWidget* widget) { return dynamic_cast<DropTarget*>(widget); }
}  // namespace

WindowDrag* WindowDrag::start(QWidget* source, DragPayload payload, QWidget* feedback, QPoint hotSpot,
                              QPoint globalPosition, Finished finished) {
  if (running) running->cancel();
  auto* drag = new WindowDrag(source, std::move(payload), feedback, hotSpot, std::move(finished));
  // Set before the first move, so a target that is entered at once already finds the drag through
  // current().
  running = drag;
  drag->moveTo(globalPosition);
  return drag;
}

WindowDrag* WindowDrag::current() { return running; }

WindowDrag::WindowDrag(QWidget* source, DragPayload payload, QWidget* feedback, QPoint hotSpot, Finished finished)
    : QObject(source->window()),
      source_(source),
      window_(source->window()),
      payload_(std::move(payload)),
      feedback_(feedback),
      hotSpot_(hotSpot),
      finished_(std::move(finished)) {
  // setParent hides the widget, so show has to come after it.
  feedback->setParent(window_);
  feedback->setAttribute(Qt::WA_TransparentForMouseEvents);
  feedback->show();
  feedback->raise();
  // The source keeps the mouse; events sent straight to other widgets (synthesised ones) are
  // caught for the drag as well, so every pointer event of the drag reaches it exactly once.
  qApp->installEventFilter(this);
  source->grabMouse();
  // A source removed mid-drag (its list reloaded) cannot end the drag any more.
  connect(source, &QObject::destroyed, this, [this] {
    source_ = nullptr;  // half destroyed already: neither called back nor released
    cancel();
  });
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
  // A mouse event passes the application's filter for the native window object as well as for the
  // widget; taking it only for widgets keeps one move from counting twice.
  if (done_ || !watched->isWidgetType()) return false;
  switch (event->type()) {
    case QEvent::MouseMove:
      moveTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      release(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

QWidget* WindowDrag::targetAt(QPoint globalPosition, DropTarget** found) const {
  *found = nullptr;
  if (!window_) return nullptr;
  const QPoint inWindow = window_->mapFromGlobal(globalPosition);
  QWidget* widget = window_->rect().contains(inWindow) ? window_->childAt(inWindow) : nullptr;
  // childAt gives null over bare window area; the window itself is then asked.
  if (!widget && window_->rect().contains(inWindow)) widget = window_;
  for (; widget; widget = widget->parentWidget()) {
    if (widget == feedback_) continue;
    DropTarget* target = asTarget(widget);
    if (target && target->acceptsDrag(payload_)) {
      *found = target;
      return widget;
    }
    if (widget == window_) break;
  }
  return nullptr;
}

// Moving from target A to target B sends dragLeft to A and dragEntered to B; only the next move
// over B sends dragMoved.
void WindowDrag::moveTo(QPoint globalPosition) {
  lastPosition_ = globalPosition;
  // With the pointer at (200, 150) in the window and a hot spot of (30, 10), the feedback goes to
  // (170, 140).
  if (feedback_ && window_) feedback_->move(window_->mapFromGlobal(globalPosition) - hotSpot_);
  DropTarget* target = nullptr;
  QWidget* widget = targetAt(globalPosition, &target);
  if (widget != target_) {
    if (DropTarget* left = target_ ? asTarget(target_) : nullptr) left->dragLeft(payload_);
    target_ = widget;
    if (target) target->dragEntered(payload_, {widget->mapFromGlobal(globalPosition), globalPosition});
  } else if (target) {
    target->dragMoved(payload_, {widget->mapFromGlobal(globalPosition), globalPosition});
  }
  DragPointerReport::dragMoved(globalPosition);
}

void WindowDrag::release(QPoint globalPosition) {
  // A release at a new point plays a move first, so target_ fits the point of the drop and has
  // heard its enter.
  if (globalPosition != lastPosition_) moveTo(globalPosition);
  QPointer<QWidget> widget = target_;
  // Cleared before finish, so that a cancel from the finished callback finds no target to send
  // dragLeft to.
  target_ = nullptr;
  DropTarget* target = widget ? asTarget(widget) : nullptr;
  const DragPayload payload = payload_;
  // The drop may rebuild the views, the source among them: the drag is over before it runs.
  finish(target != nullptr);
  // The finished callback may have deleted the widget, and target would then dangle; the QPointer
  // tells.
  if (target && widget) target->dropped(payload, {widget->mapFromGlobal(globalPosition), globalPosition});
}

void WindowDrag::cancel() {
  if (DropTarget* left = target_ ? asTarget(target_) : nullptr) left->dragLeft(payload_);
  target_ = nullptr;
  finish(false);
}

void WindowDrag::finish(bool dropped) {
  if (done_) return;
  done_ = true;
  if (running == this) running = nullptr;
  qApp->removeEventFilter(this);
  if (source_) {
    // A grab that has passed to another widget meanwhile is left alone.
    if (QWidget::mouseGrabber() == source_) source_->releaseMouse();
  }
  if (feedback_) {
    feedback_->hide();
    feedback_->deleteLater();
  }
  // finish can run inside this object's own event filter, so the deletion waits for the event
  // loop.
  deleteLater();
  // Comes last, with done_ set and running cleared, so the callback may start another drag without
  // cancelling this one.
  if (finished_ && source_) finished_(dropped);
}

}  // namespace velmora

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "app/ui/drag/drag_payload.h"

namespace velmora {

class DropTarget;

// One drag inside the window of its source. The source keeps the mouse while the drag lasts;
// the feedback floats over the window under the pointer without taking any mouse event, and the
// drop target under the pointer hears enter, move, leave and drop. Releasing the button over no
// target cancels. A drag runs inside the normal event loop, so everything else (placements sent
// to team members, repaints, test events) goes on while it lasts.
class WindowDrag : public QObject {
  Q_OBJECT

 public:
  // How the drag ended; told once to the source, unless it was removed first.
  using Finished = std::function<void(bool dropped)>;

  // Starts a drag from the source at the pointer's screen position. The drag takes the
  // feedback over and deletes it at the end; `hotSpot` is the feedback's point that stays
  // under the pointer. A drag already running is cancelled first.
  static WindowDrag* start(QWidget* source, DragPayload payload, QWidget* feedback, QPoint hotSpot,
                           QPoint globalPosition, Finished finished = {});

  // The drag that is running, or none.
  static WindowDrag* current();

  const DragPayload& payload() const { return payload_; }
  QWidget* source() const { return source_; }
  QWidget* feedback() const { return feedback_; }
  // The target the pointer is over, or none.
  QWidget* target() const { return target_; }

  void cancel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowDrag(QWidget* source, DragPayload payload, QWidget* feedback, QPoint hotSpot, Finished finished);

  void moveTo(QPoint globalPosition);
  void release(QPoint globalPosition);
  // The innermost widget under the point that accepts the payload, with its target side.
  QWidget* targetAt(QPoint globalPosition, DropTarget** found) const;
  void finish(bool dropped);

  QPointer<QWidget> source_;
  QPointer<QWidget> window_;
  DragPayload payload_;
  QPointer<QWidget> feedback_;
  QPoint hotSpot_;
  Finished finished_;
  QPointer<QWidget> target_;
  QPoint lastPosition_;
  bool done_ = false;
};

}  // namespace velmora

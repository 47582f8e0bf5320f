#pragma once

#include <QPoint>

#include "app/ui/drag/drag_payload.h"

namespace velmora {

// Where the pointer is during a drag, in the target's own coordinates and on the screen.
struct DragPosition {
  QPoint local;
  QPoint global;
};

// A widget that takes drops mixes this in. The drag asks the targets under the pointer, from the
// innermost widget outwards, whether they accept the payload; the first that does hears the
// enter, every move over it, and either the leave or the drop.
class DropTarget {
 public:
  virtual ~DropTarget() = default;

  virtual bool acceptsDrag(const DragPayload& payload) const = 0;
  virtual void dragEntered(const DragPayload& payload, const DragPosition& position) {
    dragMoved(payload, position);
  }
  virtual void dragMoved(const DragPayload&, const DragPosition&) {}
  virtual void dragLeft(const DragPayload&) {}
  virtual void dropped(const DragPayload& payload, const DragPosition& position) = 0;
};

}  // namespace velmora

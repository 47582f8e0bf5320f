/*
 * Keeps a start corner fixed while the end corner follows the pointer; both are emptied when the
 * drag finishes.
 */
#include "app/canvas/screen/canvas_marquee.h"

namespace velmora {

void CanvasMarquee::begin(const QPointF& p) {
  assign(active_, true);
  assign(start_, p);
  assign(end_, p);
}

void CanvasMarquee::extendTo(const QPointF& p) { assign(end_, p); }

void CanvasMarquee::finish() {
  assign(active_, false);
  assign(start_, std::nullopt);
  assign(end_, std::nullopt);
}

}  // namespace velmora

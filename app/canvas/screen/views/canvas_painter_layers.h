#pragma once

#include "app/canvas/painters/connections_painter.h"
#include "app/canvas/painters/marquee_painter.h"
#include "app/canvas/painters/peer_selection_painter.h"
#include "app/canvas/painters/strokes_painter.h"
#include "app/canvas/screen/views/painter_layer_item.h"

namespace velmora {

using ConnectionsLayer = PainterLayerItem<ConnectionsPainter, &ConnectionsPainter::connectionsNeedRepaint>;
using StrokesLayer = PainterLayerItem<StrokesPainter, &StrokesPainter::strokesNeedRepaint>;
using MarqueeLayer = PainterLayerItem<MarqueePainter, &MarqueePainter::marqueeNeedsRepaint>;
using PeerSelectionLayer = PainterLayerItem<PeerSelectionPainter, &PeerSelectionPainter::peerSelectionNeedsRepaint>;

}  // namespace velmora

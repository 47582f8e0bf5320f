#pragma once

#include "app/canvas/toolbar/views/canvas_toolbar.h"

namespace velmora {

class BrainstormCanvas;
class StateContainer;

// What the page hands its toolbar: the flags of its state and undo history, and the tools,
// which act on the nodes as the page displays them at the moment of the click.
CanvasToolbar::Inputs canvasToolbarInputs(StateContainer& container, BrainstormCanvas& page);

}  // namespace velmora

#pragma once

namespace velmora {

class BrainstormCanvasState;

// The pen cursor's canvas point follows the last pointer position while the pen is on, and is
// none while it is off.
void updatePenPointer(BrainstormCanvasState& state);

// Switches the pen on or off; switching it off switches the eraser off too, so the pen comes
// back as a pen.
void togglePenMode(BrainstormCanvasState& state);

}  // namespace velmora

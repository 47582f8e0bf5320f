/*
 * Routes the running flag through assign and leaves the timer untouched.
 */
#include "app/canvas/screen/layout_run_state.h"

namespace velmora {

void LayoutRunState::setRunning(bool running) { assign(running_, running); }

}  // namespace velmora

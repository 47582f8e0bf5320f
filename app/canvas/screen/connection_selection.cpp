/*
 * Stores the picked connection; an equal route marks no change.
 */
#include "app/canvas/screen/connection_selection.h"

namespace velmora {

void ConnectionSelection::select(const std::optional<ConnectionRoute>& route) { assign(selected_, route); }

}  // namespace velmora

#pragma once

#include <memory>

#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/canvas/undo/canvas_undo_history.h"
#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"

namespace velmora {

// The canvas undo history over the node list and the selected brainstorm. It starts empty with
// every profile open: steps of another profile's nodes must never be restored into this one.
inline const NotifierProvider<CanvasUndoHistory> canvasUndoProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  StateContainer& container = ref.container();
  return std::make_unique<CanvasUndoHistory>(
      [&container] { return container.read(selectedBrainstormIdProvider); },
      [&container] { return container.notifier(nodesProvider).journal(); },
      [&container] { return !isReadOnly(container); });
}};

}  // namespace velmora

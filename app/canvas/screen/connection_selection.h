#pragma once

#include <optional>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// The connection the user picked: the connections' painter and the connection dock show it, no
// node view.
class ConnectionSelection : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  const std::optional<ConnectionRoute>& selected() const { return selected_; }

  void select(const std::optional<ConnectionRoute>& route);
  void clear() { select(std::nullopt); }

 private:
  std::optional<ConnectionRoute> selected_;
};

}  // namespace velmora

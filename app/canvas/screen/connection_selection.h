#pragma once

#include <optional>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// The connection the user picked and the one under the pointer: only the connections' painter
// and the connection dock show them, so a hover reaches no node view.
class ConnectionSelection : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  const std::optional<ConnectionRoute>& selected() const { return selected_; }
  const std::optional<ConnectionRoute>& hovered() const { return hovered_; }

  void select(const std::optional<ConnectionRoute>& route);
  void clear() { select(std::nullopt); }
  void hover(const std::optional<ConnectionRoute>& route);

 private:
  std::optional<ConnectionRoute> selected_;
  std::optional<ConnectionRoute> hovered_;
};

}  // namespace velmora

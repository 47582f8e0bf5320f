#pragma once

#include <functional>
#include <utility>

namespace velmora {

// Calls a view's handler through a copy of it. A handler that stores through a holder may
// rebuild its view before it returns, and the rebuild replaces the handler it is running in,
// with what it captured (the selection it walks, the node it passes on). The copy keeps those
// alive until the call is over. An empty handler does nothing.
template <typename Signature, typename... Args>
void callHeld(const std::function<Signature>& handler, Args&&... args) {
  if (!handler) return;
  const std::function<Signature> held = handler;
  held(std::forward<Args>(args)...);
}

}  // namespace velmora

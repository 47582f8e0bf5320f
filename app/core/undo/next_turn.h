#pragma once

#include <functional>
#include <memory>

namespace velmora {

// Runs `call` once the event loop has finished the current turn, unless `owner` has gone by
// then. Without a running application nothing is scheduled.
void atNextTurn(std::weak_ptr<void> owner, std::function<void()> call);

}  // namespace velmora

/*
 * Posts a zero-delay timer on the application object and tests the weak owner only when it fires.
 */
#include "app/core/undo/next_turn.h"

#include <QCoreApplication>
#include <QTimer>

namespace velmora {

void atNextTurn(std::weak_ptr<void> owner, std::function<void()> call) {
  if (QCoreApplication::instance() == nullptr) return;
  QTimer::singleShot(0, QCoreApplication::instance(), [owner = std::move(owner), call = std::move(call)] {
    if (!owner.expired()) call();
  });
}

}  // namespace velmora

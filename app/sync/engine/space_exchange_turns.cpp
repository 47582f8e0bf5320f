/*
 * Passes the turn of a space from one exchange to the next. take marks a free space as running and
 * returns at once, or else queues a waiter and suspends. Dropping the SpaceTurn calls handOn,
 * which wakes the first waiter or, with none left, clears the mark.
 */
#include "app/sync/engine/space_exchange_turns.h"

#include <QCoroSignal>
#include <QTimer>
#include <utility>

namespace velmora {

namespace {

void giveTurnLater(const std::shared_ptr<SpaceTurnWaiter>& waiter) {
  // The waiter is the timer's context, so the raw pointer is not used once the waiter is
  // destroyed.
  QTimer::singleShot(0, waiter.get(), [raw = waiter.get()] { emit raw->turnGiven(); });
}

}  // namespace

SpaceExchangeTurns::SpaceTurn& SpaceExchangeTurns::SpaceTurn::operator=(SpaceTurn&& other) noexcept {
  if (this != &other) {
    release();
    turns_ = std::exchange(other.turns_, nullptr);
    spaceId_ = std::move(other.spaceId_);
    waited_ = other.waited_;
  }
  return *this;
}

void SpaceExchangeTurns::SpaceTurn::release() {
  if (!turns_) return;
  // Cleared before the hand-on, so a second release or the destructor does nothing.
  std::exchange(turns_, nullptr)->handOn(spaceId_);
}

QCoro::Task<SpaceExchangeTurns::SpaceTurn> SpaceExchangeTurns::take(std::string spaceId) {
  if (running_.insert(spaceId).second) co_return SpaceTurn(this, spaceId, false);
  auto waiter = std::make_shared<SpaceTurnWaiter>();
  waiting_[spaceId].push_back(waiter);
  // The space stays marked running while the turn passes to this waiter.
  co_await qCoro(waiter.get(), &SpaceTurnWaiter::turnGiven);
  co_return SpaceTurn(this, spaceId, true);
}

void SpaceExchangeTurns::handOn(const std::string& spaceId) {
  const auto queue = waiting_.find(spaceId);
  if (queue == waiting_.end() || queue->second.empty()) {
    if (queue != waiting_.end()) waiting_.erase(queue);
    running_.erase(spaceId);
    return;
  }
  const std::shared_ptr<SpaceTurnWaiter> next = queue->second.front();
  queue->second.pop_front();
  giveTurnLater(next);
}

void SpaceExchangeTurns::wakeAll() {
  for (auto& [spaceId, queue] : waiting_) {
    // Here the waiters of one space are all woken, without waiting for each other.
    for (const auto& waiter : queue) giveTurnLater(waiter);
  }
  waiting_.clear();
}

}  // namespace velmora

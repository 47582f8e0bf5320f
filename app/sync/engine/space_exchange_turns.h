#pragma once

#include <QCoroTask>
#include <QObject>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace velmora {

// Told when the waiting exchange may run.
class SpaceTurnWaiter : public QObject {
  Q_OBJECT

 signals:
  void turnGiven();
};

// Lets the exchanges of one space run one at a time, in the order in which they asked; the
// exchanges of different spaces do not wait for each other. A turn is held by a SpaceTurn and
// handed to the next waiter when it is dropped, after the current event (never from inside
// the code that drops it).
class SpaceExchangeTurns {
 public:
  class SpaceTurn {
   public:
    SpaceTurn() = default;
    SpaceTurn(SpaceExchangeTurns* turns, std::string spaceId, bool waited)
        : turns_(turns), spaceId_(std::move(spaceId)), waited_(waited) {}
    SpaceTurn(SpaceTurn&& other) noexcept { *this = std::move(other); }
    SpaceTurn& operator=(SpaceTurn&& other) noexcept;
    ~SpaceTurn() { release(); }

    // True when another exchange of the space ran while this one waited.
    bool waited() const { return waited_; }
    void release();

   private:
    SpaceExchangeTurns* turns_ = nullptr;
    std::string spaceId_;
    bool waited_ = false;
  };

  SpaceExchangeTurns() = default;
  SpaceExchangeTurns(const SpaceExchangeTurns&) = delete;
  SpaceExchangeTurns& operator=(const SpaceExchangeTurns&) = delete;

  // At once when no exchange of the space runs, else once those before it have ended.
  QCoro::Task<SpaceTurn> take(std::string spaceId);
  bool isRunning(const std::string& spaceId) const { return running_.count(spaceId) > 0; }
  // Gives every waiter its turn, for an owner that is going away: the waiters then find it
  // disposed and end.
  void wakeAll();

 private:
  void handOn(const std::string& spaceId);

  std::set<std::string> running_;
  std::map<std::string, std::deque<std::shared_ptr<SpaceTurnWaiter>>> waiting_;
};

}  // namespace velmora

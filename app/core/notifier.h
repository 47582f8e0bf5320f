#pragma once

#include <utility>

namespace velmora {

class StateContainer;
namespace detail {
struct Entry;
}

// The part of a notifier that the container hooks into: it tells the container when the
// state changed, so that watchers are computed again and listeners are told.
class NotifierBase {
 public:
  NotifierBase() = default;
  NotifierBase(const NotifierBase&) = delete;
  NotifierBase& operator=(const NotifierBase&) = delete;
  virtual ~NotifierBase() = default;

 protected:
  // Both do nothing while the notifier is not (yet) owned by a container: a holder that
  // loads its first list inside its provider's factory tells nobody, the provider's own
  // computation is the change. checkMayChange throws std::logic_error while the container
  // computes a provider, before anything changed.
  void checkMayChange() const;
  void notifyChanged();

 private:
  friend class StateContainer;
  StateContainer* container_ = nullptr;
  detail::Entry* entry_ = nullptr;
};

// A holder of one state value. A list holder derives from it with its list as the state and
// adds its operations, each of which ends with setState. Every setState is a change, also
// one to an equal value: callers that must not notify (selecting the same space again)
// check before they set.
template <class S>
class Notifier : public NotifierBase {
 public:
  using State = S;

  const S& state() const { return state_; }

 protected:
  explicit Notifier(S initial = S{}) : state_(std::move(initial)) {}

  void setState(S next) {
    checkMayChange();
    state_ = std::move(next);
    notifyChanged();
  }

 private:
  S state_;
};

// Plain state that its users set from outside (selections, shell flags, counters).
template <class S>
class StateNotifier : public Notifier<S> {
 public:
  explicit StateNotifier(S initial = S{}) : Notifier<S>(std::move(initial)) {}

  void set(S next) { this->setState(std::move(next)); }

  template <class F>
  void update(F&& change) {
    this->setState(change(this->state()));
  }
};

}  // namespace velmora

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace velmora {

// A value that tells its listeners about every change, for what moves without a rebuild of the
// screen (the live boxes of a drag, the pen pointer): the painters that show it listen directly.
template <class T>
class ValueNotifier {
 public:
  using Listener = std::function<void(const T&)>;

  explicit ValueNotifier(T initial = T{}) : value_(std::move(initial)) {}

  const T& value() const { return value_; }
  void set(T next) {
    value_ = std::move(next);
    // A copy, so a listener may remove itself or another one.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener(value_);
  }

  // The listener stays until removeListener with the returned id, or until disposal.
  int addListener(Listener listener) {
    listeners_.emplace(nextId_, std::move(listener));
    return nextId_++;
  }
  void removeListener(int id) { listeners_.erase(id); }
  void dispose() { listeners_.clear(); }

 private:
  T value_;
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace velmora

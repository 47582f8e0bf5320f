#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "app/core/notifier.h"

namespace velmora {

class Ref;

namespace detail {
// A computed value with its type erased; notifier is set when the value is a notifier.
struct Made {
  std::shared_ptr<void> value;
  NotifierBase* notifier = nullptr;
};
using Maker = std::function<Made(Ref&)>;
}  // namespace detail

// A provider is a key into a StateContainer plus the recipe of its value. Providers are
// declared once as global constants; the container tells them apart by their address, so
// they are neither copied nor moved.
class ProviderBase {
 public:
  ProviderBase(const ProviderBase&) = delete;
  ProviderBase& operator=(const ProviderBase&) = delete;

 protected:
  explicit ProviderBase(detail::Maker maker) : maker_(std::move(maker)) {}
  ~ProviderBase() = default;

 private:
  friend class StateContainer;
  detail::Maker maker_;
};

// A value computed from other providers: a repository, a derived flag, a store token.
// Readers get it as const: state that changes lives in a notifier.
template <class T>
class Provider : public ProviderBase {
 public:
  using Compute = std::function<T(Ref&)>;

  explicit Provider(Compute compute) : ProviderBase(erase(std::move(compute))) {}

  static detail::Maker erase(Compute compute) {
    return [compute = std::move(compute)](Ref& ref) {
      return detail::Made{std::make_shared<T>(compute(ref)), nullptr};
    };
  }
};

// A notifier (a list holder, a controller with a state) made by a factory. Watching it
// gives its state; `notifier` gives the object for its operations.
template <class N>
class NotifierProvider : public ProviderBase {
  static_assert(std::is_base_of_v<NotifierBase, N>, "N must derive from Notifier<State>");

 public:
  using Create = std::function<std::unique_ptr<N>(Ref&)>;

  explicit NotifierProvider(Create create) : ProviderBase(erase(std::move(create))) {}

  static detail::Maker erase(Create create) {
    return [create = std::move(create)](Ref& ref) {
      std::shared_ptr<N> made = create(ref);
      if (!made) throw std::logic_error("A notifier provider made no notifier");
      NotifierBase* base = made.get();
      return detail::Made{std::move(made), base};
    };
  }
};

// Plain state with an initial value; set it through `notifier(provider).set(value)`.
template <class T>
class StateProvider : public NotifierProvider<StateNotifier<T>> {
 public:
  using Initial = std::function<T(Ref&)>;

  explicit StateProvider(Initial initial)
      : NotifierProvider<StateNotifier<T>>([initial = std::move(initial)](Ref& ref) {
          return std::make_unique<StateNotifier<T>>(initial(ref));
        }) {}
};

}  // namespace velmora

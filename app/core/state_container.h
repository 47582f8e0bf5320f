#pragma once

// The state container: it owns every provider value and computes it at its first read.
//
// Declaring providers (one declaration each, as global constants in a header):
//
//   inline const StateProvider<int> storageGenerationProvider{[](Ref&) { return 0; }};
//   inline const Provider<StoreHandle> storeHandleProvider{[](Ref& ref) {
//     ref.watch(storageGenerationProvider);   // a new handle for every generation
//     return StoreHandle{};
//   }};
//   inline const NotifierProvider<MindMapNodesNotifier> nodesProvider{[](Ref& ref) {
//     auto nodes = std::make_unique<MindMapNodesNotifier>(ref.watch(nodeRepositoryProvider),
//                                                         ref.container());
//     nodes->reloadNodes();                    // first load: nobody is told, this is the value
//     return nodes;
//   }};
//   inline const Provider<bool> canEditProvider{[](Ref& ref) {
//     return ref.watch(spaceRoleProvider) != SpaceRole::viewer;
//   }};
//
// Using them:
//
//   StateContainer container;
//   const auto& nodes = container.read(nodesProvider);          // the holder's state (its list)
//   container.notifier(nodesProvider).reloadNodes();            // the holder, for operations
//   container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
//   Subscription s = container.listen(nodesProvider, [](const auto& list) { ... });
//   if (!container.read(canEditProvider)) return;                // the right at this moment
//   container.override(currentAccountProvider, [](Ref&) { return std::optional(account); });  // links, tests
//
// Rules:
// - A provider is computed at its first read. `ref.watch(p)` inside a computation makes it
//   depend on p: when p changes, the provider's value is disposed at once and computed again
//   from scratch (a list holder becomes a new object that loads its list again).
//   `ref.read(p)` and `ref.notifier(p)` take p once and add no dependency.
// - Every change starts at a setState of a notifier (also to an equal value); plain
//   provider values change only by being computed again. Every provider that depends on the
//   changed notifier, directly or through others, is disposed right away, dependents before
//   what they watch. It is then computed
//   again lazily, at its next read; a provider that has listeners is computed again at once,
//   so that they hear the new value. Either way it is computed once per change, also where
//   several paths lead to it (a diamond).
// - Listeners are told after the recomputations, once per change, in the order in which
//   the values were computed, with the provider's new value (a notifier's state). A change
//   made by a listener is queued and handled after the current one, never recursively.
// - A computation must not change any notifier but the one it creates (that one is not yet
//   hooked up), and a provider must not depend on itself: both throw std::logic_error, the
//   first before the state changed.
// - A computation that throws leaves the provider without a value; the error reaches the
//   reader, and the next read tries again. An error of an eager recomputation or of a
//   listener is thrown from the setState that caused it, after every listener was told.
// - A value may keep references to what it watches (a holder to its repository): it is
//   disposed before them. References to anything else must not outlive that thing's next
//   change: holders and views take what they need at the moment of a call, or listen.
//   Destructors of values must not change state, and a value must not change a provider
//   that it depends on from inside its own operations (that would dispose it mid-call).
// - The container is destroyed dependents first, like a change.
// - One thread only (the UI thread); nothing here locks.

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "app/core/notifier.h"
#include "app/core/provider.h"

namespace velmora {

namespace detail {
struct Listener;
}

// Keeps one listener subscribed; destroying or cancelling it unsubscribes. It may outlive
// the container.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel();

 private:
  friend class StateContainer;
  explicit Subscription(std::weak_ptr<detail::Listener> listener) : listener_(std::move(listener)) {}
  std::weak_ptr<detail::Listener> listener_;
};

class StateContainer {
 public:
  StateContainer();
  StateContainer(const StateContainer&) = delete;
  StateContainer& operator=(const StateContainer&) = delete;
  ~StateContainer();

  template <class T>
  const T& read(const Provider<T>& provider) {
    return *static_cast<const T*>(valueOf(entryOf(provider), nullptr));
  }
  template <class N>
  const typename N::State& read(const NotifierProvider<N>& provider) {
    return notifier(provider).state();
  }
  template <class N>
  N& notifier(const NotifierProvider<N>& provider) {
    return *static_cast<N*>(valueOf(entryOf(provider), nullptr));
  }

  // Computes the provider now (so that its changes can be heard) and calls onChange with
  // its new value after each change; not for the current value.
  template <class T, class F>
  [[nodiscard]] Subscription listen(const Provider<T>& provider, F onChange) {
    detail::Entry& entry = entryOf(provider);
    valueOf(entry, nullptr);
    return addListener(entry, [this, &entry, onChange = std::move(onChange)]() {
      onChange(*static_cast<const T*>(currentValue(entry)));
    });
  }
  template <class N, class F>
  [[nodiscard]] Subscription listen(const NotifierProvider<N>& provider, F onChange) {
    detail::Entry& entry = entryOf(provider);
    valueOf(entry, nullptr);
    return addListener(entry, [this, &entry, onChange = std::move(onChange)]() {
      onChange(static_cast<const N*>(currentValue(entry))->state());
    });
  }

  // Computes the provider with another recipe in this container, only before its first read.
  // Two uses: the feature links put the feature that stands behind an interface (linkFeatures,
  // once per container before anything reads it), and tests put stand-ins.
  template <class T>
  void override(const Provider<T>& provider, typename Provider<T>::Compute compute) {
    overrideMaker(provider, Provider<T>::erase(std::move(compute)));
  }
  template <class N>
  void override(const NotifierProvider<N>& provider, typename NotifierProvider<N>::Create create) {
    overrideMaker(provider, NotifierProvider<N>::erase(std::move(create)));
  }

 private:
  friend class Ref;
  friend class NotifierBase;

  detail::Entry& entryOf(const ProviderBase& provider);
  void* valueOf(detail::Entry& entry, detail::Entry* watcher);
  void* currentValue(detail::Entry& entry);
  void compute(detail::Entry& entry);
  void dispose(detail::Entry& entry);
  void overrideMaker(const ProviderBase& provider, detail::Maker maker);
  Subscription addListener(detail::Entry& entry, std::function<void()> call);
  void stateChanged(detail::Entry& entry, NotifierBase& notifier);
  void propagate(detail::Entry& source, std::exception_ptr& error);

  struct Change {
    detail::Entry* entry;
    NotifierBase* notifier;
  };

  std::unordered_map<const ProviderBase*, std::unique_ptr<detail::Entry>> entries_;
  std::deque<Change> pending_;
  bool propagating_ = false;
  int computing_ = 0;
  std::uint64_t sequence_ = 0;
};

// What a provider's computation gets: watch makes a dependency, read and notifier do not.
class Ref {
 public:
  template <class T>
  const T& watch(const Provider<T>& provider) {
    return *static_cast<const T*>(container_.valueOf(container_.entryOf(provider), &entry_));
  }
  template <class N>
  const typename N::State& watch(const NotifierProvider<N>& provider) {
    return static_cast<N*>(container_.valueOf(container_.entryOf(provider), &entry_))->state();
  }
  template <class T>
  const T& read(const Provider<T>& provider) {
    return container_.read(provider);
  }
  template <class N>
  const typename N::State& read(const NotifierProvider<N>& provider) {
    return container_.read(provider);
  }
  template <class N>
  N& notifier(const NotifierProvider<N>& provider) {
    return container_.notifier(provider);
  }

  // For holders that read other providers at the moment of their operations.
  StateContainer& container() { return container_; }

 private:
  friend class StateContainer;
  Ref(StateContainer& container, detail::Entry& entry) : container_(container), entry_(entry) {}
  StateContainer& container_;
  detail::Entry& entry_;
};

}  // namespace velmora

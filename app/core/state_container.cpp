/*
 * Computes values on demand, records which entry watched which, and follows those links to discard
 * and recompute what a change made stale. A read goes through valueOf to compute, which runs the
 * recipe with a Ref tied to its entry. A change comes in through notifyChanged, is queued by
 * stateChanged and worked off by propagate, one at a time. The computedAt numbers give the order:
 * higher ones are disposed first, and after the recomputation lower ones are told first.
 */
#include "app/core/state_container.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace velmora {

namespace detail {

// The entry's list owns it and a Subscription points to it weakly. Cancelling only clears active,
// so a list that is being walked keeps its shape.
struct Listener {
  std::function<void()> call;
  bool active = true;
};

struct Entry {
  Maker make;
  std::shared_ptr<void> value;
  NotifierBase* notifier = nullptr;  // the value, when it is a notifier
  bool used = false;                 // read at least once: no more overrides
  bool computing = false;
  std::uint64_t computedAt = 0;      // larger than that of everything it watches
  std::vector<Entry*> watched;
  std::vector<Entry*> watchers;
  std::vector<std::shared_ptr<Listener>> listeners;

  // Returns a copy of the list after pruning it, so a callback may subscribe or cancel while the
  // caller walks the result.
  std::vector<std::shared_ptr<Listener>> activeListeners() {
    std::erase_if(listeners, [](const auto& listener) { return !listener->active; });
    return listeners;
  }
};

}  // namespace detail

using detail::Entry;

namespace {

void unwatchAll(Entry& entry) {
  for (Entry* watched : entry.watched) std::erase(watched->watchers, &entry);
  entry.watched.clear();
}

// Everything that depends on source, directly or through others, each once.
std::vector<Entry*> dependentsOf(Entry& source) {
  std::vector<Entry*> found;
  std::vector<Entry*> toVisit = source.watchers;
  while (!toVisit.empty()) {
    Entry* entry = toVisit.back();
    toVisit.pop_back();
    // In a diamond the shared dependent is reached twice, and its second visit ends here.
    if (entry == &source || std::ranges::find(found, entry) != found.end()) continue;
    found.push_back(entry);
    toVisit.insert(toVisit.end(), entry->watchers.begin(), entry->watchers.end());
  }
  return found;
}

}  // namespace

void NotifierBase::checkMayChange() const {
  // computing_ counts nested computations. A notifier still inside its own recipe has a null
  // container_ and passes.
  if (container_ && container_->computing_ > 0) {
    throw std::logic_error("A state changed while a provider was being computed");
  }
}

void NotifierBase::notifyChanged() {
  if (container_) container_->stateChanged(*entry_, *this);
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    cancel();
    listener_ = std::move(other.listener_);
  }
  return *this;
}

void Subscription::cancel() {
  if (auto listener = listener_.lock()) listener->active = false;
  listener_.reset();
}

StateContainer::StateContainer() = default;

StateContainer::~StateContainer() {
  std::vector<Entry*> all;
  for (auto& [provider, entry] : entries_) all.push_back(entry.get());
  std::ranges::sort(all, std::greater{}, &Entry::computedAt);
  for (Entry* entry : all) dispose(*entry);
}

Entry& StateContainer::entryOf(const ProviderBase& provider) {
  auto& entry = entries_[&provider];
  if (!entry) {
    entry = std::make_unique<Entry>();
    entry->make = provider.maker_;
  }
  return *entry;
}

void* StateContainer::valueOf(Entry& entry, Entry* watcher) {
  if (entry.computing) throw std::logic_error("A provider depends on itself");
  entry.used = true;
  // The link is made before the computation below, so the watcher stays linked to this entry even
  // when that computation throws.
  if (watcher && std::ranges::find(watcher->watched, &entry) == watcher->watched.end()) {
    watcher->watched.push_back(&entry);
    entry.watchers.push_back(watcher);
  }
  if (!entry.value) compute(entry);
  return entry.value.get();
}

void* StateContainer::currentValue(Entry& entry) { return entry.value.get(); }

void StateContainer::compute(Entry& entry) {
  // The watches of a failed attempt stay, so that a change of them tries again.
  unwatchAll(entry);
  entry.computing = true;
  ++computing_;
  Ref ref(*this, entry);
  detail::Made made;
  try {
    made = entry.make(ref);
  } catch (...) {
    entry.computing = false;
    --computing_;
    throw;
  }
  entry.computing = false;
  --computing_;
  entry.value = std::move(made.value);
  entry.notifier = made.notifier;
  if (entry.notifier) {
    entry.notifier->container_ = this;
    entry.notifier->entry_ = &entry;
  }
  // Numbered after the recipe has returned: if A watches B and neither has a value, B finishes
  // first and gets 4, then A gets 5, so descending order disposes A before B.
  entry.computedAt = ++sequence_;
}

void StateContainer::dispose(Entry& entry) {
  unwatchAll(entry);
  if (entry.notifier) entry.notifier->container_ = nullptr;
  entry.notifier = nullptr;
  // The value leaves the entry before it is destroyed, so the entry is already empty while the
  // destructor runs.
  auto old = std::move(entry.value);
  old.reset();
}

void StateContainer::overrideMaker(const ProviderBase& provider, detail::Maker maker) {
  Entry& entry = entryOf(provider);
  if (entry.used) throw std::logic_error("A provider can be overridden only before its first read");
  entry.make = std::move(maker);
}

Subscription StateContainer::addListener(Entry& entry, std::function<void()> call) {
  entry.activeListeners();  // drops the cancelled ones
  auto listener = std::make_shared<detail::Listener>(detail::Listener{std::move(call)});
  entry.listeners.push_back(listener);
  return Subscription(listener);
}

void StateContainer::stateChanged(Entry& entry, NotifierBase& notifier) {
  pending_.push_back({&entry, &notifier});
  if (propagating_) return;  // a listener changed it: handled after the current change

  propagating_ = true;
  // Keeps the first error until the queue is empty, so that one failing recipe or listener does
  // not stop the remaining changes or leave propagating_ set.
  std::exception_ptr error;
  while (!pending_.empty()) {
    Change change = pending_.front();
    pending_.pop_front();
    // A notifier that an earlier change replaced has nobody left to tell.
    if (change.entry->notifier != change.notifier) continue;
    propagate(*change.entry, error);
  }
  propagating_ = false;
  if (error) std::rethrow_exception(error);
}

void StateContainer::propagate(Entry& source, std::exception_ptr& error) {
  struct ToTell {
    Entry* entry;
    std::vector<std::shared_ptr<detail::Listener>> listeners;
  };
  std::vector<ToTell> toTell;

  std::vector<Entry*> stale = dependentsOf(source);
  std::ranges::sort(stale, std::greater{}, &Entry::computedAt);
  for (Entry* entry : stale) {
    // Only those that listened before the change hear it.
    auto listeners = entry->activeListeners();
    dispose(*entry);
    if (!listeners.empty()) toTell.push_back({entry, std::move(listeners)});
  }
  for (ToTell& item : toTell) {
    if (item.entry->value) continue;  // computed already as a dependency of another
    try {
      compute(*item.entry);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  // Recomputing one item may have computed another first, so the list is sorted again by the new
  // numbers. The source was not recomputed and goes in front.
  std::ranges::sort(toTell, std::less{}, [](const ToTell& item) { return item.entry->computedAt; });
  toTell.insert(toTell.begin(), ToTell{&source, source.activeListeners()});

  for (ToTell& item : toTell) {
    for (auto& listener : item.listeners) {
      // The value is missing when the recomputation failed, and a listener told earlier in this
      // loop may have cancelled this one.
      if (!item.entry->value || !listener->active) continue;
      try {
        listener->call();
      } catch (...) {
        if (!error) error = std::current_exception();
      }
    }
  }
}

}  // namespace velmora

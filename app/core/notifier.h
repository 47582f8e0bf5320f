#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
// adds its operations, each of which ends with setState or, where it changed a few records of
// the list, with updateState. Every such call is a change, also one to an equal value: callers
// that must not notify (selecting the same space again) check before they set.
//
// Each change counts one revision. A listener that wants to update only what changed keeps the
// revision it has shown and asks changedIdsSince for the ids changed after it: none means the
// whole state was replaced in between (or too many changes came), so it rebuilds everything.
// Asking by revision rather than reading "the latest change" keeps a listener right when another
// listener changed the state again before it was told.
template <class S>
class Notifier : public NotifierBase {
 public:
  using State = S;

  const S& state() const { return state_; }

  std::uint64_t revision() const { return revision_; }
  std::optional<std::vector<std::string>> changedIdsSince(std::uint64_t since) const {
    if (since < replacedAt_ || since > revision_) return std::nullopt;
    const std::size_t keptFrom = revision_ - updates_.size();  // the revision before the oldest kept
    if (since < keptFrom) return std::nullopt;
    std::vector<std::string> ids;
    for (std::size_t i = since - keptFrom; i < updates_.size(); ++i) {
      for (const std::string& id : updates_[i]) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
      }
    }
    return ids;
  }

 protected:
  explicit Notifier(S initial = S{}) : state_(std::move(initial)) {}

  void setState(S next) {
    checkMayChange();
    state_ = std::move(next);
    ++revision_;
    replacedAt_ = revision_;
    updates_.clear();
    notifyChanged();
  }

  // Changes the state where it is (edit gets it to change) and names the ids of the records
  // that the change put or removed. Edit must leave the state whole if it throws.
  template <class Edit>
  void updateState(Edit&& edit, std::vector<std::string> changedIds) {
    checkMayChange();
    edit(state_);
    ++revision_;
    if (updates_.size() == kKeptUpdates) updates_.erase(updates_.begin());
    updates_.push_back(std::move(changedIds));
    notifyChanged();
  }

 private:
  static constexpr std::size_t kKeptUpdates = 32;

  S state_;
  std::uint64_t revision_ = 0;
  std::uint64_t replacedAt_ = 0;                  // the latest revision made by setState
  std::vector<std::vector<std::string>> updates_;  // the ids of the revisions after replacedAt_, latest last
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

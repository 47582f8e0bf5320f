#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/undo/change_journal.h"
#include "app/core/undo/next_turn.h"

namespace velmora {

// One undo (or redo) step: the records its change wrote, each as it was before and after,
// and the brainstorm or space it was recorded in.
template <class Record>
struct UndoStep {
  std::string scope;
  std::vector<RecordChange<Record>> changes;
};

// Which step an undo in a scope takes: the newest step only when it is of that scope (the
// tasks page), or the newest step of that scope, passing over those of others (the canvas).
enum class UndoScopeRule { newestOnly, passOverOthers };

enum class UndoDirection { undo, redo };

// The undo and redo stacks of one page, newest last, shared by the canvas, the tasks page and
// the week plan. A step is recorded from what the list holder notes while it is open, so
// taking it back writes only the records that this step wrote, never whole lists: records
// that arrived since from another member, the local API or another board stay as they are.
//
// The record's JSON form (ToJson, FromJson) compares records and puts back single fields.
template <class Record, auto ToJson, auto FromJson>
class UndoSteps {
 public:
  static constexpr std::size_t kMaxSteps = 50;
  using Step = UndoStep<Record>;
  using Change = RecordChange<Record>;
  using Journal = ChangeJournal<Record>;

  explicit UndoSteps(UndoScopeRule rule) : rule_(rule) {}

  // A new step of `scope` that collects what `journal` notes from now on; any open step is
  // closed first. Its kind says when it ends and whether it stays:
  // - plain: on the undo stack at once (the oldest dropped beyond kMaxSteps, redo cleared);
  //   it closes by itself once the event loop has finished the current turn, when the change
  //   it was recorded for is done, and stays even when that change wrote nothing;
  // - transaction: on the stack at once as well, open until close() (a gesture of many
  //   writes), and taken off again when it changed nothing;
  // - edit: open until close() (a dialog), and put on the stack only when it changed something.
  // Gives the step's number for close() and discard().
  enum class Kind { plain, transaction, edit };
  std::uint64_t open(std::string scope, std::shared_ptr<Journal> journal, Kind kind) {
    close();
    pending_ = {std::move(scope), {}};
    kind_ = kind;
    if (kind != Kind::edit) pushUndo(pending_);
    journal->start();
    open_ = std::move(journal);
    const std::uint64_t serial = ++serial_;
    if (kind == Kind::plain) {
      atNextTurn(alive_, [this, serial] { close(serial); });
    }
    return serial;
  }

  // Closes the open step (only the one numbered `serial`, when given) with what its journal
  // collected. True when that step is on the undo stack afterwards.
  bool close(std::optional<std::uint64_t> serial = std::nullopt) {
    if (!open_ || (serial && *serial != serial_)) return false;
    pending_.changes = open_->stop();
    open_.reset();
    const bool unchanged = kind_ != Kind::plain && changesNothing(pending_.changes);
    if (kind_ == Kind::edit) {
      if (!unchanged) pushUndo(std::move(pending_));
      return !unchanged;
    }
    if (unchanged) {
      undo_.pop_back();
      return false;
    }
    undo_.back().changes = std::move(pending_.changes);
    return true;
  }

  // Ends the open step numbered `serial` without keeping it (its dialog's opener is gone).
  void discard(std::uint64_t serial) {
    if (!open_ || serial != serial_) return;
    open_->stop();
    open_.reset();
    if (kind_ != Kind::edit) undo_.pop_back();
  }

  bool isOpen() const { return open_ != nullptr; }

  // The step that an undo (redo) in `scope` would take; none when there is none.
  const Step* next(UndoDirection direction, const std::string& scope) const {
    const std::vector<Step>& from = stack(direction);
    if (rule_ == UndoScopeRule::newestOnly) {
      return !from.empty() && from.back().scope == scope ? &from.back() : nullptr;
    }
    const auto found = std::find_if(from.rbegin(), from.rend(), [&](const Step& s) { return s.scope == scope; });
    return found == from.rend() ? nullptr : &*found;
  }

  // Takes the next step of `scope` off its stack and gives the writes that take it back:
  // each record of the step as it is now (`find` reads the box) and as it is to become. The
  // same list, kept on the other stack, is what the opposite action takes back. None, with
  // the stacks unchanged, when there is no step.
  template <class Find>
  std::optional<std::vector<Change>> reverse(UndoDirection direction, const std::string& scope, Find find) {
    close();
    const Step* step = next(direction, scope);
    if (step == nullptr) return std::nullopt;
    std::vector<Step>& from = stack(direction);
    const auto at = from.begin() + (step - from.data());
    Step taken = std::move(*at);
    from.erase(at);

    std::vector<Change> writes;
    writes.reserve(taken.changes.size());
    for (const Change& change : taken.changes) {
      std::optional<Record> now = find(change.id);
      std::optional<Record> target = backTo(change, now);
      writes.push_back({change.id, std::move(now), std::move(target)});
    }
    std::vector<Step>& to = stack(direction == UndoDirection::undo ? UndoDirection::redo : UndoDirection::undo);
    to.push_back({std::move(taken.scope), writes});
    if (&to == &undo_ && undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
    return writes;
  }

  // Forgets every step; an open one is closed first.
  void clear() {
    close();
    undo_.clear();
    redo_.clear();
  }

  const std::vector<Step>& undoStack() const { return undo_; }
  const std::vector<Step>& redoStack() const { return redo_; }

  // True when both are absent or hold the same JSON form.
  static bool same(const std::optional<Record>& a, const std::optional<Record>& b) {
    if (!a || !b) return !a && !b;
    return ToJson(*a).dump() == ToJson(*b).dump();
  }

  // The records' compact JSON texts before and after, each side sorted and joined by "|": equal
  // texts mean the step changed nothing, whatever order its records were written in.
  static bool changesNothing(const std::vector<Change>& changes) {
    std::vector<std::string> before;
    std::vector<std::string> after;
    for (const Change& change : changes) {
      if (change.before) before.push_back(ToJson(*change.before).dump());
      if (change.after) after.push_back(ToJson(*change.after).dump());
    }
    return joinedSorted(std::move(before)) == joinedSorted(std::move(after));
  }

  // The state that takes `change` back, given the record as it is `now`. A record the step
  // created goes (it stays gone when someone deleted it since); one it deleted, or that is gone
  // now, comes back as it was. Otherwise the fields the step changed get their old values and
  // every other field keeps what it holds now, so another member's edit of another field, or
  // their move of a card whose order this step renumbered, stays.
  static std::optional<Record> backTo(const Change& change, const std::optional<Record>& now) {
    if (!change.before) return std::nullopt;
    if (!now || !change.after) return change.before;
    // A record untouched since the step goes back whole; its fields compared directly spare the
    // four JSON forms below, which for an undo of thousands of records cost most of the undo.
    if constexpr (requires { now->fields() == change.after->fields(); }) {
      if (&now->fields() == &change.after->fields() || now->fields() == change.after->fields()) return change.before;
    }
    const nlohmann::ordered_json was = ToJson(*change.before);
    const nlohmann::ordered_json became = ToJson(*change.after);
    nlohmann::ordered_json merged = ToJson(*now);
    for (const auto& item : was.items()) {
      if (!became.contains(item.key()) || became.at(item.key()) != item.value()) merged[item.key()] = item.value();
    }
    for (const auto& item : became.items()) {
      if (!was.contains(item.key())) merged.erase(item.key());
    }
    return FromJson(merged);
  }

 private:
  static std::string joinedSorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) joined += '|';
      joined += texts[i];
    }
    return joined;
  }

  std::vector<Step>& stack(UndoDirection direction) { return direction == UndoDirection::undo ? undo_ : redo_; }
  const std::vector<Step>& stack(UndoDirection direction) const {
    return direction == UndoDirection::undo ? undo_ : redo_;
  }

  void pushUndo(Step step) {
    undo_.push_back(std::move(step));
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
    redo_.clear();
  }

  UndoScopeRule rule_;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  // The open step: its journal, kind and number, and for an edit the step itself.
  std::shared_ptr<Journal> open_;
  Step pending_;
  Kind kind_ = Kind::plain;
  std::uint64_t serial_ = 0;
  // Lets a close scheduled for the end of the turn find out that the stacks are gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace velmora

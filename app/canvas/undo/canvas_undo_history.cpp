/*
 * Undo and redo are one operation run in opposite directions: takeStep takes the newest matching
 * snapshot out of one stack and puts the present state on the other. Callers record before they
 * change nodes, with pushUndoSnapshot alone or between beginEdit and endEdit, and apply the
 * returned snapshot themselves.
 */
#include "app/canvas/undo/canvas_undo_history.h"

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {
auto newestOf(const std::vector<CanvasSnapshot>& stack, const std::optional<std::string>& brainstormId) {
  return std::find_if(stack.rbegin(), stack.rend(),
                      [&](const CanvasSnapshot& snapshot) { return snapshot.brainstormId == brainstormId; });
}
}  // namespace

void CanvasUndoHistory::pushUndoSnapshot() {
  if (!openTransactions_.empty()) return;
  appendUndo(takeSnapshot());
  redoStack_.clear();
  stacksChanged();
}

void CanvasUndoHistory::beginEdit(const std::string& key) {
  if (openTransactions_.contains(key)) return;
  // The push must come before the insert, because pushUndoSnapshot returns at once while a key is
  // open.
  if (openTransactions_.empty()) pushUndoSnapshot();
  openTransactions_.insert(key);
}

void CanvasUndoHistory::endEdit(const std::string& key) {
  // With "drag" and "slider" both open, closing "drag" returns here; only closing "slider" goes on
  // to the comparison.
  if (openTransactions_.erase(key) == 0 || !openTransactions_.empty()) return;
  if (undoStack_.empty()) return;
  if (sameSnapshot(undoStack_.back(), takeSnapshot())) {
    undoStack_.pop_back();
    stacksChanged();
  }
}

std::optional<CanvasSnapshot> CanvasUndoHistory::takeUndoStep() { return takeStep(undoStack_, redoStack_); }

std::optional<CanvasSnapshot> CanvasUndoHistory::takeRedoStep() { return takeStep(redoStack_, undoStack_); }

std::optional<CanvasSnapshot> CanvasUndoHistory::takeStep(std::vector<CanvasSnapshot>& from,
                                                          std::vector<CanvasSnapshot>& to) {
  CanvasSnapshot now = takeSnapshot();
  if (!now.brainstormId) return std::nullopt;
  const auto newest = newestOf(from, now.brainstormId);
  if (newest == from.rend()) return std::nullopt;

  CanvasSnapshot step = std::move(*newest);
  // base() points one element past the one a reverse iterator refers to: for a match at index 1,
  // newest.base() is index 2 and next(newest).base() is index 1.
  from.erase(std::next(newest).base());
  if (&to == &undoStack_) {
    appendUndo(std::move(now));
  } else {
    to.push_back(std::move(now));
  }
  stacksChanged();
  return step;
}

void CanvasUndoHistory::appendUndo(CanvasSnapshot snapshot) {
  undoStack_.push_back(std::move(snapshot));
  // The 51st snapshot pushes out the oldest one, whichever brainstorm that belongs to.
  if (undoStack_.size() > kMaxUndoSteps) undoStack_.erase(undoStack_.begin());
}

bool CanvasUndoHistory::canUndo(const std::optional<std::string>& brainstormId) const {
  return brainstormId && newestOf(undoStack_, brainstormId) != undoStack_.rend();
}

bool CanvasUndoHistory::canRedo(const std::optional<std::string>& brainstormId) const {
  return brainstormId && newestOf(redoStack_, brainstormId) != redoStack_.rend();
}

void CanvasUndoHistory::clear() {
  undoStack_.clear();
  redoStack_.clear();
  openTransactions_.clear();
  stacksChanged();
}

}  // namespace velmora

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/canvas/undo/canvas_snapshot.h"
#include "app/core/notifier.h"

namespace velmora {

// How many steps each stack holds, for the toolbar's undo and redo buttons.
struct CanvasUndoSteps {
  std::size_t undo = 0;
  std::size_t redo = 0;
  friend bool operator==(const CanvasUndoSteps&, const CanvasUndoSteps&) = default;
};

// The canvas's undo and redo stacks of node snapshots, newest last, and the open edit
// transactions. A transaction groups the many writes of one gesture (a drag, typing, a slider)
// into the one step recorded when the first transaction opened; closing the last one drops
// that step again when nothing changed.
//
// Every snapshot carries its brainstorm. Undo and redo look only at the snapshots of the
// brainstorm shown now and pass over the others, which stay for when their brainstorm is shown
// again: restoring a snapshot into another brainstorm would delete every node there.
class CanvasUndoHistory : public Notifier<CanvasUndoSteps> {
 public:
  static constexpr std::size_t kMaxUndoSteps = 50;

  // Gives the snapshot of the brainstorm shown at the moment of the call.
  using SnapshotSource = std::function<CanvasSnapshot()>;

  explicit CanvasUndoHistory(SnapshotSource takeSnapshot) : takeSnapshot_(std::move(takeSnapshot)) {}

  CanvasSnapshot takeSnapshot() const { return takeSnapshot_(); }

  // Records the nodes before a change and clears the redo stack; silent while a transaction is
  // open, because that transaction recorded them when it opened.
  void pushUndoSnapshot();
  // Opening a key that is open already does nothing.
  void beginEdit(const std::string& key);
  // Closing a key that is not open does nothing.
  void endEdit(const std::string& key);
  // Forgets every step and open transaction: the brainstorm screen starts with an empty history
  // and drops it when it is left.
  void clear();

  // For undo: takes the newest undo snapshot of the brainstorm shown off its stack and puts the
  // current snapshot on the redo stack. None, with both stacks unchanged, when no brainstorm
  // is shown or the stack holds none of its snapshots.
  std::optional<CanvasSnapshot> takeUndoStep();
  // The mirror image of takeUndoStep; the current snapshot goes onto the undo stack directly,
  // so the redo stack is kept.
  std::optional<CanvasSnapshot> takeRedoStep();

  bool canUndo(const std::optional<std::string>& brainstormId) const;
  bool canRedo(const std::optional<std::string>& brainstormId) const;

  const std::vector<CanvasSnapshot>& undoStack() const { return undoStack_; }
  const std::vector<CanvasSnapshot>& redoStack() const { return redoStack_; }
  const std::set<std::string>& openTransactions() const { return openTransactions_; }

 private:
  void appendUndo(CanvasSnapshot snapshot);
  std::optional<CanvasSnapshot> takeStep(std::vector<CanvasSnapshot>& from, std::vector<CanvasSnapshot>& to);
  void stacksChanged() { setState({undoStack_.size(), redoStack_.size()}); }

  SnapshotSource takeSnapshot_;
  std::vector<CanvasSnapshot> undoStack_;
  std::vector<CanvasSnapshot> redoStack_;
  std::set<std::string> openTransactions_;
};

}  // namespace velmora

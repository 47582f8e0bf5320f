#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/notifier.h"
#include "app/core/undo/undo_steps.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// How many steps each stack holds, for the toolbar's undo and redo buttons.
struct CanvasUndoSteps {
  std::size_t undo = 0;
  std::size_t redo = 0;
  friend bool operator==(const CanvasUndoSteps&, const CanvasUndoSteps&) = default;
};

// The canvas's undo and redo steps, newest last, and the open edit transactions. A step holds
// the nodes that its change wrote (as they were before and after) and the brainstorm shown
// when it was recorded. A transaction groups the many writes of one gesture (a drag, typing, a
// slider) into the one step opened with the first transaction; closing the last one drops
// that step again when nothing changed.
//
// Undo and redo look only at the steps of the brainstorm shown now and pass over the others,
// which stay for when their brainstorm is shown again.
class CanvasUndoHistory : public Notifier<CanvasUndoSteps> {
 public:
  using Steps = UndoSteps<MindMapNode, &nodeToJson, &nodeFromJson>;
  using Change = Steps::Change;
  static constexpr std::size_t kMaxUndoSteps = Steps::kMaxSteps;

  // The brainstorm shown at the moment of the call, the node holder's journal, and whether the
  // user may edit now.
  using BrainstormSource = std::function<std::optional<std::string>()>;
  using JournalSource = std::function<std::shared_ptr<ChangeJournal<MindMapNode>>()>;
  using EditRight = std::function<bool()>;

  CanvasUndoHistory(BrainstormSource shownBrainstorm, JournalSource journal, EditRight mayEdit = [] { return true; })
      : shownBrainstorm_(std::move(shownBrainstorm)), journal_(std::move(journal)), mayEdit_(std::move(mayEdit)) {}

  // Opens a step for the change that follows in this turn and clears the redo stack; silent
  // while a transaction is open, because that transaction's step takes the change. A viewer
  // records nothing (here and in beginEdit): the holder refuses their change, and a step would
  // clear redo for nothing.
  void pushUndoSnapshot();
  // Opening a key that is open already does nothing.
  void beginEdit(const std::string& key);
  // Closing a key that is not open does nothing.
  void endEdit(const std::string& key);
  // Forgets every step and open transaction: the brainstorm screen starts with an empty history
  // and drops it when it is left.
  void clear();

  // For undo (redo): takes the newest undo (redo) step of the brainstorm shown off its stack
  // and gives the writes that take it back, reading each node as it is now with `find`; the
  // writes go onto the other stack. None, with both stacks unchanged, when no brainstorm is
  // shown or the stack holds none of its steps.
  std::optional<std::vector<Change>> takeUndoStep(const std::function<std::optional<MindMapNode>(const std::string&)>& find);
  std::optional<std::vector<Change>> takeRedoStep(const std::function<std::optional<MindMapNode>(const std::string&)>& find);

  bool canUndo(const std::optional<std::string>& brainstormId) const;
  bool canRedo(const std::optional<std::string>& brainstormId) const;

  const std::vector<UndoStep<MindMapNode>>& undoStack() const { return steps_.undoStack(); }
  const std::vector<UndoStep<MindMapNode>>& redoStack() const { return steps_.redoStack(); }
  const std::set<std::string>& openTransactions() const { return openTransactions_; }

 private:
  std::optional<std::vector<Change>> takeStep(UndoDirection direction,
                                              const std::function<std::optional<MindMapNode>(const std::string&)>& find);
  void stacksChanged() { setState({undoStack().size(), redoStack().size()}); }

  BrainstormSource shownBrainstorm_;
  JournalSource journal_;
  EditRight mayEdit_;
  Steps steps_{UndoScopeRule::passOverOthers};
  std::set<std::string> openTransactions_;
};

}  // namespace velmora

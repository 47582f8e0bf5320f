/*
 * Records canvas edits as undo steps and hands their reversal to the caller, which does the
 * writing. A lone change opens a plain step, while overlapping edits share the step opened by the
 * first key. Listeners get the new stack sizes after the stacks change.
 */
#include "app/model/canvas/undo/canvas_undo_history.h"

namespace velmora {

void CanvasUndoHistory::pushUndoSnapshot() {
  if (!openTransactions_.empty() || !mayEdit_()) return;
  steps_.open(shownBrainstorm_().value_or(""), journal_(), Steps::Kind::plain);
  stacksChanged();
}

void CanvasUndoHistory::beginEdit(const std::string& key) {
  if (openTransactions_.contains(key)) return;
  if (openTransactions_.empty() && mayEdit_()) {
    steps_.open(shownBrainstorm_().value_or(""), journal_(), Steps::Kind::transaction);
    stacksChanged();
  }
  // The key is kept even when no step was opened, so that the matching endEdit finds it.
  openTransactions_.insert(key);
}

void CanvasUndoHistory::endEdit(const std::string& key) {
  // Only the last open key closes the step: after begin a, begin b, end a, the step still takes
  // changes until b ends.
  if (openTransactions_.erase(key) == 0 || !openTransactions_.empty()) return;
  // A kept step was already announced by beginEdit; only a dropped one changes the counts again.
  if (!steps_.close()) stacksChanged();
}

std::optional<std::vector<CanvasUndoHistory::Change>> CanvasUndoHistory::takeUndoStep(
    const std::function<std::optional<MindMapNode>(const std::string&)>& find) {
  return takeStep(UndoDirection::undo, find);
}

std::optional<std::vector<CanvasUndoHistory::Change>> CanvasUndoHistory::takeRedoStep(
    const std::function<std::optional<MindMapNode>(const std::string&)>& find) {
  return takeStep(UndoDirection::redo, find);
}

std::optional<std::vector<CanvasUndoHistory::Change>> CanvasUndoHistory::takeStep(
    UndoDirection direction, const std::function<std::optional<MindMapNode>(const std::string&)>& find) {
  const std::optional<std::string> shown = shownBrainstorm_();
  if (!shown) return std::nullopt;
  std::optional<std::vector<Change>> writes = steps_.reverse(direction, *shown, find);
  stacksChanged();
  return writes;
}

bool CanvasUndoHistory::canUndo(const std::optional<std::string>& brainstormId) const {
  return brainstormId && steps_.next(UndoDirection::undo, *brainstormId) != nullptr;
}

bool CanvasUndoHistory::canRedo(const std::optional<std::string>& brainstormId) const {
  return brainstormId && steps_.next(UndoDirection::redo, *brainstormId) != nullptr;
}

void CanvasUndoHistory::clear() {
  openTransactions_.clear();
  steps_.clear();
  stacksChanged();
}

}  // namespace velmora

#pragma once

#include <cstdint>

namespace velmora {

class StateContainer;

// Undo and redo of card changes on the tasks page, over the history of taskUndoHistoryProvider.
// A step holds the cards that its change wrote, as they were before and after, and the space
// that was current when it was recorded; undo writes back only those cards, so cards that
// arrived or changed since (another member through sync, the local API) stay as they are.

// A new step for the card change that follows in this turn; callers record just before it.
// Nothing for a viewer: the change will be refused, and a step would clear redo for nothing.
void recordTaskUndo(StateContainer& container);
// For the detail dialog, which learns what changed only when it closes: begin when it opens,
// then record when it has closed, which keeps the step only when a card ended up different
// (the order of writes aside), or drop it when the card that opened it is gone.
std::uint64_t beginTaskEditUndo(StateContainer& container);
void recordTaskEditUndo(StateContainer& container, std::uint64_t step);
void dropTaskEditUndo(StateContainer& container, std::uint64_t step);

// Both do nothing for a viewer, with an empty stack, and when the next step belongs to a space
// that is not current: that step stays where it is.
void undoTaskChange(StateContainer& container);
void redoTaskChange(StateContainer& container);

}  // namespace velmora

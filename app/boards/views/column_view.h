#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/boards/board_layout.h"
#include "app/core/state_container.h"
#include "app/data/records/board_column.h"
#include "app/data/records/task.h"
#include "app/ui/drag/drop_target.h"
#include "app/ui/widgets/animated_value.h"

class QScrollArea;

namespace velmora {

class CardDropSlot;
class ColumnHeader;
class ColumnPanel;
class NewTaskField;
class PeerDropMarker;
class TaskCard;

// One column of a board: a panel with the header and the column's cards below it, scrolling when
// they do not fit. The whole column area takes dropped cards: the gap under the pointer opens
// into a faded copy of the dragged card, and the drop moves the card there. In a team space it
// tells the others where a card is about to land and shows where theirs are about to land.
//
// Only the cards on screen and a margin around it have widgets, made and freed as the column
// scrolls; the others are an id and an order, with the height they were last drawn at (or the
// column's typical height until then). A card keeps its widget across reloads (updated with the
// new record), and so does a card that is hovered, focused or dragged off screen, so hover, a
// running drag and an open detail survive every change of the task list.
class ColumnView : public QWidget, public DropTarget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> columnDragStarted{};
    std::function<void()> columnDragEnded{};
    // Left or Right (step -1 or 1) on the card at this place of the drawn order: the board moves
    // the keys to the neighbouring column.
    std::function<bool(int step, std::size_t index)> arrowAcross{};
  };

  // A card of the column that came, changed or went: with its order while it is in the column.
  struct CardChange {
    std::string id;
    std::optional<std::int64_t> order;
  };

  ColumnView(StateContainer& container, BoardColumn column, std::string boardId, Callbacks callbacks,
             QWidget* parent = nullptr);
  ~ColumnView() override;

  // A rebuild with the column's newer record.
  void setColumn(BoardColumn column);
  // All the column's cards anew, in any order.
  void setCards(std::vector<ColumnCard> cards);
  // Only the cards that changed: their widgets (where they have one) take the newer record.
  void changeCards(const std::vector<CardChange>& changes);
  const BoardColumn& column() const { return column_; }
  // The cards in drawn order.
  const std::vector<ColumnCard>& cards() const { return cards_; }
  // The cards that have a widget now.
  std::size_t cardWidgetCount() const;

  bool isCardDragOver() const { return cardDragOver_; }
  std::optional<std::size_t> dropIndex() const { return dropIndex_; }
  const std::optional<std::string>& draggingTaskId() const { return draggingTaskId_; }
  bool isAddingTask() const { return addingTask_; }
  void setAddingTask(bool adding);

  ColumnHeader* header() const { return header_; }
  TaskCard* cardOf(const std::string& taskId) const;
  // Gives the keys to the card at this place of the drawn order (the last one past the end),
  // scrolling it into view; false for a column without cards.
  bool focusCardAt(std::size_t index);
  CardDropSlot* slotAt(std::size_t index) const;
  NewTaskField* newTaskField() const;
  QWidget* listArea() const;

  // Tells the team members where the dragged card would land here, once per (card, slot), after
  // the frame; without a candidate it ends the last placement.
  void reportCardPlacement(const std::optional<std::string>& candidateId, std::optional<std::size_t> dropIndex);

  bool acceptsDrag(const DragPayload& payload) const override;
  void dragMoved(const DragPayload& payload, const DragPosition& position) override;
  void dragLeft(const DragPayload& payload) override;
  void dropped(const DragPayload& payload, const DragPosition& position) override;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool moveKeysFrom(const std::string& taskId, int key);
  void rebuild();
  void placeCards();
  void layoutList();
  struct Anchor {
    std::string cardId;
    int offset;  // of the card's top from the top of the viewport
  };
  bool placeOnce(int cardWidth, const std::optional<Anchor>& anchor);
  std::optional<std::size_t> indexOf(const std::string& cardId) const;
  void keepInRange(std::size_t first, std::size_t last);
  TaskCard* makeCard(const Task& task);
  CardDropSlot* slotWidget(std::size_t index);
  int cardHeight(std::size_t index) const;
  int slotHeight(std::size_t index, int cardWidth) const;
  void fitPanel();
  void enterSlotAt(QPoint position);
  void cardsChanged();

  StateContainer* container_;
  BoardColumn column_;
  std::vector<ColumnCard> cards_;
  std::unordered_map<std::string, std::int64_t> orderOf_;
  std::vector<int> heights_;  // per card as last drawn at the current width, -1 while unknown
  int typicalHeight_ = 0;
  int measuredWidth_ = 0;
  std::vector<int> cardTops_;  // in the list, per card
  std::vector<int> slotTops_;  // in the list, per slot
  int contentHeight_ = 0;
  std::optional<std::int64_t> peerIndex_;
  QColor peerColor_;
  bool layingOut_ = false;
  std::string boardId_;
  Callbacks callbacks_;

  bool cardDragOver_ = false;
  std::optional<std::size_t> dropIndex_;
  std::optional<Task> candidate_;
  std::optional<std::string> draggingTaskId_;
  bool addingTask_ = false;
  std::optional<std::string> lastPlacementKey_;
  std::optional<std::string> lastPlacementTaskId_;

  ColumnPanel* panel_;
  ColumnHeader* header_;
  QScrollArea* scroll_;
  QWidget* list_;
  std::unordered_map<std::string, QPointer<TaskCard>> widgets_;
  std::map<std::size_t, CardDropSlot*> slots_;
  PeerDropMarker* marker_;
  QWidget* emptyArea_;
  QPointer<NewTaskField> newTaskField_;
  std::vector<Subscription> watches_;
};

}  // namespace velmora

#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/board_column.h"
#include "app/data/records/task.h"
#include "app/ui/drag/drop_target.h"
#include "app/ui/widgets/animated_value.h"

class QScrollArea;
class QVBoxLayout;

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
// Cards keep their widgets across reloads (updated with the new record), so hover, a running
// drag and an open detail survive every change of the task list.
class ColumnView : public QWidget, public DropTarget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> columnDragStarted{};
    std::function<void()> columnDragEnded{};
  };

  ColumnView(StateContainer& container, BoardColumn column, std::vector<Task> tasks, std::string boardId,
             Callbacks callbacks, QWidget* parent = nullptr);
  ~ColumnView() override;

  // A rebuild with the column's newer record and cards (sorted by order).
  void setColumn(BoardColumn column, std::vector<Task> tasks);
  const BoardColumn& column() const { return column_; }
  const std::vector<Task>& tasks() const { return tasks_; }

  bool isCardDragOver() const { return cardDragOver_; }
  std::optional<std::size_t> dropIndex() const { return dropIndex_; }
  const std::optional<std::string>& draggingTaskId() const { return draggingTaskId_; }
  bool isAddingTask() const { return addingTask_; }
  void setAddingTask(bool adding);

  ColumnHeader* header() const { return header_; }
  TaskCard* cardOf(const std::string& taskId) const;
  CardDropSlot* slotAt(std::size_t index) const;
  PeerDropMarker* peerMarker() const;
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
  void rebuild();
  void placeCards();
  void fitPanel();
  void enterSlotAt(QPoint position);

  StateContainer* container_;
  BoardColumn column_;
  std::vector<Task> tasks_;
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
  QVBoxLayout* listLayout_;
  std::map<std::string, QPointer<TaskCard>> cards_;
  std::vector<CardDropSlot*> slots_;
  PeerDropMarker* marker_;
  QWidget* emptyArea_;
  QPointer<NewTaskField> newTaskField_;
  std::vector<Subscription> watches_;
};

}  // namespace velmora

#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/core/state_container.h"
#include "app/boards/board_layout.h"
#include "app/data/records/board.h"
#include "app/data/records/task.h"
#include "app/model/presence/presence_state.h"

class QScrollArea;
class QVariantAnimation;

namespace velmora {

class AddListButton;
class BoardRow;
class ColumnTarget;
class ColumnView;
class LeadingColumnTarget;
class OffscreenPeerMarkers;
class PeerCursorOverlay;
class PeerGhostLayer;

// A team member's card shown floating at that member's pointer while they drag it.
struct PeerDragGhost {
  Task task;
  QPoint topLeft;  // in the board view
  QColor color;
};

// The floating copies of the cards other members drag on the board, at 14 px right of and 10 px
// below their pointer, following the local scroll. None outside a team space.
std::vector<PeerDragGhost> peerDragGhosts(StateContainer& container, const std::string& boardId, int scrollOffset);

// One board as a row of columns scrolling sideways, 80 px from the left, one column per 300 px.
// It moves columns by drag and drop with a gap that shows where the dragged one lands, adds
// lists, and shows and reports the team members' pointers on the board.
//
// Column widgets are kept per id across reloads, so a running drag survives every change. The
// view knows the column and order of each card of the board; a change of the task list reaches
// only the columns of the cards it changed.
class BoardView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRowStart = 80;
  static constexpr int kColumnPitch = 300;
  static constexpr int kColumnWidth = 284;
  static constexpr int kLeadingWidth = 30;

  BoardView(StateContainer& container, Board board, QWidget* parent = nullptr);
  ~BoardView() override;

  // A rebuild with the board's newer record.
  void setBoard(Board board);
  const Board& board() const { return board_; }

  const std::optional<std::string>& draggedColumnId() const { return draggedColumnId_; }
  const std::optional<int>& columnGapIndex() const { return columnGapIndex_; }
  // The columns in screen order.
  std::vector<ColumnView*> columnViews() const;
  ColumnView* columnView(const std::string& columnId) const;
  // Whether the gap right of the column at `index` (screen order) is open; -1: the leading gap.
  bool isGapOpen(int index) const;
  QWidget* leadingTarget() const;
  AddListButton* addListButton() const { return addList_; }
  PeerGhostLayer* ghostLayer() const { return ghosts_; }
  QScrollArea* scrollArea() const { return scroll_; }

  int boardScrollOffset() const;
  void scrollToPeer(QPointF boardPoint);
  void reportBoardCursor(std::optional<QPoint> position);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool moveKeysAcross(const std::string& columnId, int step, std::size_t index);
  friend class BoardRow;
  friend class ColumnTarget;
  friend class LeadingColumnTarget;

  struct CardPlace {
    std::string columnId;
    std::int64_t order;
  };

  void rebuild();
  void followTasks();
  void readAllCards();
  std::vector<ColumnCard> cardsOf(const std::string& columnId) const;
  void relayout();
  void refreshGhosts();
  void columnDragStarted(const std::string& columnId);
  void columnDragEnded();
  void setGapIndex(std::optional<int> index);
  void dropColumnOn(const std::string& columnId, std::optional<int> targetIndex);

  StateContainer* container_;
  Board board_;
  std::unordered_map<std::string, CardPlace> placeOf_;  // the board's cards by id
  std::uint64_t tasksRevision_ = 0;
  std::vector<BoardColumn> sorted_;
  std::optional<std::string> draggedColumnId_;
  std::optional<int> columnGapIndex_;

  QScrollArea* scroll_;
  BoardRow* row_;
  LeadingColumnTarget* leading_;
  std::map<std::string, QPointer<ColumnTarget>> targets_;
  AddListButton* addList_;
  PeerCursorOverlay* cursors_;
  PeerGhostLayer* ghosts_;
  OffscreenPeerMarkers* markers_;
  QVariantAnimation* scrollAnimation_;
  bool pointerInside_ = false;
  std::vector<Subscription> watches_;
};

}  // namespace velmora

#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/task.h"
#include "app/model/presence/presence_state.h"
#include "app/theme/theme_palette.h"
#include "app/ui/drag/drag_start.h"

class QGraphicsOpacityEffect;
class QMenu;

namespace velmora {

class BlurredDialogRoute;
class CardDragFeedback;
class TaskCardFace;

// "Delete task?" for the card; deleting records an undo step first.
BlurredDialogRoute* confirmDeleteTask(QWidget* context, StateContainer& container, const Task& task,
                                      const ThemePalette& palette);

// One card in a column: its face plus everything a user does with it. A click opens the detail,
// a right click the Edit / Delete menu, Delete or Backspace over it asks to delete, a press and
// move drags it (carrying the Task), and the check completes or reopens it. While the pointer is
// over it, it is the page's hovered card and paste target. In a team space it tells the other
// members what this user does with it and takes the colour of a member who works on it.
class TaskCard : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kPlaceholderOpacity = 0.35;

  TaskCard(StateContainer& container, Task task, std::function<void()> onDragStarted = {},
           std::function<void()> onDragEnded = {}, QWidget* parent = nullptr);
  ~TaskCard() override;

  // A rebuild with a newer record of the card.
  void setTask(Task task);
  const Task& task() const { return task_; }

  bool isHovered() const { return hovered_; }
  bool isDragged() const { return dragged_; }
  int cardWidth() const { return cardWidth_; }
  TaskCardFace* face() const { return face_; }

  void showCardMenu(QPoint globalPosition);
  // Takes the arrow keys pressed on the focused card (without modifiers); true when the handler
  // moved the keys on, or kept them at the end of the column.
  void setArrowKeys(std::function<bool(int key)> handler) { arrowKeys_ = std::move(handler); }
  // Publishes this card as the user's active item with the activity, or clears it.
  void setCardPresence(std::optional<PeerActivity> activity);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void handleCardKey(QKeyEvent* event);
  void toggleCompletion();
  void openDetailFromClick();
  void startDrag(QPoint grabPoint, QPoint globalPosition);
  void endDrag();
  CardDragFeedback* makeDragFeedback() const;
  void refreshFace();

  std::function<bool(int key)> arrowKeys_;
  StateContainer* container_;
  Task task_;
  std::function<void()> onDragStarted_;
  std::function<void()> onDragEnded_;
  bool hovered_ = false;
  bool dragged_ = false;
  int cardWidth_ = 250;
  DragStart dragStart_;
  TaskCardFace* face_;
  QGraphicsOpacityEffect* placeholder_ = nullptr;
  std::vector<Subscription> watches_;
};

}  // namespace velmora

/*
 * Shows the selected board, or a skeleton while there is none, and runs the keyboard actions on
 * cards. Changes to the board list or the selection lead to rebuild, which keeps, replaces or
 * removes the child view. The key actions work on state in the container, such as the hovered
 * card, clipboard and paste target, and not on widgets.
 */
#include "app/boards/views/tasks_page.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/model/boards/task_undo.h"
#include "app/model/boards/undo/card_clipboard.h"
#include "app/boards/views/board_view.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/board_area_skeleton.h"
#include "app/ui/widgets/toast.h"

namespace velmora {

namespace {
constexpr int kTop = 24;
constexpr int kRight = 32;
constexpr int kBottom = 32;

// Null when nothing is selected or the selected id is no longer in the list. The pointer leads
// into the container's list, so use it before that list changes.
const Board* selectedBoard(StateContainer& container) {
  const std::optional<std::string>& id = container.read(selectedBoardIdProvider);
  if (!id) return nullptr;
  const std::vector<Board>& boards = container.read(boardsProvider);
  const auto found = std::find_if(boards.begin(), boards.end(), [&](const Board& b) { return b.id() == *id; });
  return found == boards.end() ? nullptr : &*found;
}

// The column a paste goes to: the column the pointer entered last, or that of the card under
// the pointer, and only when it is a column of the board shown. A column remembered from
// another board would give the copy a column its board lacks, a card never drawn.
std::optional<std::string> pasteColumn(StateContainer& container, const Board& shown) {
  auto onShownBoard = [&](const std::string& columnId) {
    const std::vector<BoardColumn>& columns = shown.columns();
    return std::any_of(columns.begin(), columns.end(), [&](const BoardColumn& c) { return c.id() == columnId; });
  };
  // The remembered column wins over the hovered card. If it belongs to another board, the search
  // goes on to the card instead of giving up.
  if (const std::optional<std::string>& target = container.read(pasteTargetColumnProvider);
      target && onShownBoard(*target)) {
    return target;
  }
  if (const std::optional<Task>& hovered = container.read(hoveredCardProvider);
      hovered && hovered->boardId() == shown.id() && onShownBoard(hovered->columnId())) {
    return hovered->columnId();
  }
  return std::nullopt;
}
}  // namespace

void showCardCopiedToast(QWidget* context) { showToast(context, QObject::tr("Card copied"), 220, 1000); }

void handleTasksKey(QWidget* page, StateContainer& container, const QKeyEvent& event) {
  // Auto-repeat is dropped so that holding a key down doesn't paste or undo over and over.
  if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return;
  const std::optional<std::string> action = matchShortcut(container, ShortcutScope::tasks, event);
  if (!action) return;
  if (*action == "tasks.undo") {
    undoTaskChange(container);
  } else if (*action == "tasks.redo") {
    redoTaskChange(container);
  } else if (*action == "tasks.copy") {
    const std::optional<Task> hovered = container.read(hoveredCardProvider);
    if (!hovered) return;
    container.notifier(cardClipboardProvider).set(hovered);
    showCardCopiedToast(page);
  } else if (*action == "tasks.paste") {
    const std::optional<Task> copied = container.read(cardClipboardProvider);
    const Board* shown = selectedBoard(container);
    if (!copied || !shown) return;
    const std::optional<std::string> column = pasteColumn(container, *shown);
    if (!column) return;
    // Recorded only after the card, board and column are all known, so a paste with nowhere to go
    // leaves no undo step, and before the list is changed.
    recordTaskUndo(container);
    container.notifier(tasksProvider).duplicateTask(*copied, ColumnRef{shown->id(), *column});
  } else if (*action == "tasks.duplicate") {
    const std::optional<Task> hovered = container.read(hoveredCardProvider);
    if (!hovered) return;
    recordTaskUndo(container);
    container.notifier(tasksProvider).duplicateTask(*hovered);
  }
}

TasksPage::TasksPage(StateContainer& container, QWidget* parent) : QWidget(parent), container_(&container) {
  setObjectName("tasksPage");
  setFocusPolicy(Qt::StrongFocus);
  // Generic, because the two providers deliver different types; rebuild reads the current state
  // itself and ignores the argument.
  auto refresh = [this](const auto&) { rebuild(); };
  watches_.push_back(container.listen(boardsProvider, refresh));
  watches_.push_back(container.listen(selectedBoardIdProvider, refresh));
  watches_.push_back(container.listen(paletteProvider, [this](const auto&) { update(); }));
  rebuild();
}

void TasksPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Taken on every show, so the shortcuts work without a click on the page first.
  setFocus(Qt::OtherFocusReason);
  if (opened_) return;
  opened_ = true;
  QPointer<TasksPage> self = this;
  // Waits until control is back in the event loop, so the selection and the rebuild it causes
  // don't run inside the show event. opened_ limits this to the first show.
  QTimer::singleShot(0, this, [self] {
    if (self) self->ensureBoardSelected();
  });
}

void TasksPage::ensureBoardSelected() {
  const std::optional<Board> ensured = container_->notifier(boardsProvider).ensureBoard();
  // A selection that still resolves is left alone. An id whose board is gone counts as no
  // selection and is replaced.
  if (selectedBoard(*container_)) return;
  if (ensured) container_->notifier(selectedBoardIdProvider).set(ensured->id());
}

// Ends with either the board view or the skeleton, never both. Old children are hidden at once but
// deleted later, because the change that led here may have started in one of their own handlers.
void TasksPage::rebuild() {
  const Board* board = selectedBoard(*container_);
  if (!board) {
    if (boardView_) {
      boardView_->hide();
      boardView_->deleteLater();
      boardView_ = nullptr;
    }
    if (!placeholder_) {
      placeholder_ = new BoardAreaSkeleton(80, this);
      placeholder_->setGeometry(rect());
      placeholder_->show();
    }
    return;
  }
  if (placeholder_) {
    placeholder_->hide();
    placeholder_->deleteLater();
    placeholder_ = nullptr;
  }
  // The same board with newer data keeps its view and only receives the record; a new view is
  // built just for a different id.
  if (boardView_ && boardView_->board().id() == board->id()) {
    boardView_->setBoard(*board);
    return;
  }
  if (boardView_) {
    boardView_->hide();
    boardView_->deleteLater();
  }
  boardView_ = new BoardView(*container_, *board, this);
  // A page of 1000 by 700 gives a view of 968 by 644 at (0, 24). resizeEvent repeats these insets,
  // so change both together.
  boardView_->setGeometry(rect().adjusted(0, kTop, -kRight, -kBottom));
  boardView_->show();
}

void TasksPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (boardView_) boardView_->setGeometry(rect().adjusted(0, kTop, -kRight, -kBottom));
  if (placeholder_) placeholder_->setGeometry(rect());
}

void TasksPage::keyPressEvent(QKeyEvent* event) {
  handleTasksKey(this, *container_, *event);
  // Called for handled shortcuts too; the base class ignores the event, so it travels on to the
  // parent widget.
  QWidget::keyPressEvent(event);
}

}  // namespace velmora

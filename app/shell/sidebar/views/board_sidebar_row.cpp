/*
 * A left press on a draggable row only records its position; the first move far enough from it
 * starts a window drag carrying the board id, and shorter moves stay with the base row. The row is
 * faded until the drag's end callback runs.
 */
#include "app/shell/sidebar/views/board_sidebar_row.h"

#include <QMouseEvent>
#include <QPointer>

#include "app/boards/sidebar/views/board_drag_chip.h"
#include "app/ui/drag/window_drag.h"

namespace velmora {

BoardSidebarRow::BoardSidebarRow(std::string boardId, QString name, bool draggable, Content content, QWidget* parent)
    : SidebarRow(std::move(content), nullptr, parent), boardId_(std::move(boardId)), name_(std::move(name)),
      draggable_(draggable) {}

void BoardSidebarRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && draggable_) dragStart_.press(event->globalPosition().toPoint());
  SidebarRow::mousePressEvent(event);
}

void BoardSidebarRow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if ((event->buttons() & Qt::LeftButton) && dragStart_.movedFarEnough(global)) {
    // Reset first, so later moves do not start a second drag from the same press.
    dragStart_.reset();
    startDrag(global);
    return;
  }
  SidebarRow::mouseMoveEvent(event);
}

void BoardSidebarRow::startDrag(QPoint globalPosition) {
  auto* chip = new BoardDragChip(name_);
  setFaded(true);
  // The list may delete this row while the drag runs, so the callback holds it weakly.
  const QPointer<BoardSidebarRow> self(this);
  // The drag takes every later pointer event, the release among them, so the press ends no tap.
  WindowDrag::start(this, QString::fromStdString(boardId_), chip, chip->cardRect().topLeft(), globalPosition,
                    [self](bool) {
                      if (self) self->setFaded(false);
                    });
}

}  // namespace velmora

#pragma once

#include <string>

#include "app/ui/drag/drag_start.h"
#include "app/ui/widgets/sidebar_row.h"

namespace velmora {

// A board's row in the boards list. A draggable row starts a drag of the board's id when it is
// pressed and moved; it stays in place, faded, while `BoardDragChip` follows the pointer with
// its top-left corner at the pointer.
class BoardSidebarRow : public SidebarRow {
  Q_OBJECT

 public:
  BoardSidebarRow(std::string boardId, QString name, bool draggable, Content content, QWidget* parent = nullptr);

  const std::string& boardId() const { return boardId_; }
  bool isDraggable() const { return draggable_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void startDrag(QPoint globalPosition);

  std::string boardId_;
  QString name_;
  bool draggable_;
  DragStart dragStart_;
};

}  // namespace velmora

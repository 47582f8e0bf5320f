#pragma once

#include <QWidget>

#include <vector>

#include "app/data/records/folder.h"
#include "app/ui/drag/drop_target.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

class StateContainer;

// The head of a board folder: chevron, folder icon, name and the number of its boards. A click
// collapses or expands the folder; with the edit right a right click opens its menu and a
// dragged board can be dropped on it, which files the board into the folder.
class BoardFolderHeader : public HoverAwareWidget, public DropTarget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 34;

  BoardFolderHeader(StateContainer& container, Folder folder, bool collapsed, bool canEdit, int boardCount,
                    QWidget* parent = nullptr);

  const Folder& folder() const { return folder_; }
  bool isDragOver() const { return dragOver_; }

  bool acceptsDrag(const DragPayload& payload) const override;
  void dragEntered(const DragPayload& payload, const DragPosition& position) override;
  void dragLeft(const DragPayload& payload) override;
  void dropped(const DragPayload& payload, const DragPosition& position) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  StateContainer& container_;
  Folder folder_;
  bool collapsed_;
  bool canEdit_;
  int boardCount_;
  bool dragOver_ = false;
  bool pressed_ = false;
};

// One board folder of the sidebar: its head and, unless collapsed, the rows of its boards below.
class BoardFolderRow : public QWidget {
  Q_OBJECT

 public:
  // The row takes the child rows over.
  BoardFolderRow(StateContainer& container, const Folder& folder, bool collapsed, bool canEdit,
                 std::vector<QWidget*> children, QWidget* parent = nullptr);

  BoardFolderHeader* header() const { return header_; }
  const std::vector<QWidget*>& children() const { return children_; }
  bool isCollapsed() const { return collapsed_; }

 private:
  BoardFolderHeader* header_;
  std::vector<QWidget*> children_;
  bool collapsed_;
};

}  // namespace velmora

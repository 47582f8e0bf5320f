#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "app/core/state_container.h"

class QScrollArea;
class QVBoxLayout;

namespace velmora {

class Board;
class BoardFolderRow;
class SidebarRow;

// The boards of the current space in the open sidebar: the board folders with their boards,
// then the boards outside any folder, or, while the search field holds text, the matching
// boards in one flat list. With the edit right (and no query) a board row can be dragged, and
// it has a context menu. It rebuilds on every change of the boards, the folders, the selection,
// the edit right and the collapsed folders.
class BoardsSidebarList : public QWidget {
  Q_OBJECT

 public:
  using OnSelect = std::function<void(const std::string& boardId)>;

  BoardsSidebarList(StateContainer& container, OnSelect onSelect, QWidget* parent = nullptr);

  void setQuery(const QString& query);
  const QString& query() const { return query_; }
  // The rows of the boards, top to bottom (those inside collapsed folders included, hidden).
  const std::vector<SidebarRow*>& rows() const { return rows_; }
  const std::vector<BoardFolderRow*>& folderRows() const { return folderRows_; }
  // The list's own entries, top to bottom: folder rows (with their boards) and loose boards.
  const std::vector<QWidget*>& items() const { return items_; }

 private:
  void rebuild();
  void addItem(QWidget* item);
  SidebarRow* makeBoardRow(const Board& board, qreal indent, bool draggable);

  StateContainer& container_;
  OnSelect onSelect_;
  QString query_;
  QScrollArea* scroll_;
  QWidget* content_;
  QVBoxLayout* layout_;
  std::vector<QWidget*> items_;
  std::vector<SidebarRow*> rows_;
  std::vector<BoardFolderRow*> folderRows_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace velmora

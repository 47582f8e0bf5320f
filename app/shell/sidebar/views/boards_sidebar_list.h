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
  // Every row on show, top to bottom: folder rows and board rows.
  const std::vector<SidebarRow*>& rows() const { return rows_; }

 private:
  void rebuild();
  SidebarRow* addBoardRow(const Board& board, qreal indent, bool draggable);
  void showBoardMenu(const std::string& boardId, QPoint globalPosition);

  StateContainer& container_;
  OnSelect onSelect_;
  QString query_;
  QScrollArea* scroll_;
  QWidget* content_;
  QVBoxLayout* layout_;
  std::vector<SidebarRow*> rows_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace velmora

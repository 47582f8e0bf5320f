/*
 * Fills a scroll area with folder rows and board rows built afresh from the container. A change to
 * the boards, folders, collapsed state, selection or edit right, or a new query, runs rebuild,
 * which drops the old rows, asks boardsSidebarEntries what to show and adds new rows in that
 * order. A board row's name, selected mark and menu are fixed when makeBoardRow builds it, which
 * is why these changes need new rows. Pointers to rows do not outlast the next rebuild.
 */
#include "app/shell/sidebar/views/boards_sidebar_list.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/model/boards/board_list_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/boards/sidebar/views/board_folder_row.h"
#include "app/boards/sidebar/views/board_sidebar_menus.h"
#include "app/shell/sidebar/boards_sidebar_entries.h"
#include "app/shell/sidebar/views/board_sidebar_row.h"
#include "app/ui/presence/views/peer_dots.h"
#include "app/ui/widgets/focus_order.h"

namespace velmora {
namespace {

constexpr qreal kBoardInFolderIndent = 16;

}  // namespace

BoardsSidebarList::BoardsSidebarList(StateContainer& container, OnSelect onSelect, QWidget* parent)
    : QWidget(parent), container_(container), onSelect_(std::move(onSelect)), scroll_(new QScrollArea(this)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll_);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  // Tab and the arrows go row by row; the list follows the focused row.
  scroll_->setFocusPolicy(Qt::NoFocus);
  content_ = new QWidget;
  setArrowKeyGroup(content_, Qt::Vertical);
  layout_ = new QVBoxLayout(content_);
  layout_->setContentsMargins(8, 0, 8, 0);
  layout_->setSpacing(0);
  // The stretch takes the height left over and keeps the rows at the top.
  layout_->addStretch(1);
  // The scroll area takes ownership of content_, which was created without a parent.
  scroll_->setWidget(content_);
  content_->setAutoFillBackground(false);  // setWidget turns it on; the rows lie on the panel's surface

  const auto onChange = [this](const auto&) { rebuild(); };
  subscriptions_.push_back(container_.listen(boardsProvider, onChange));
  subscriptions_.push_back(container_.listen(boardFoldersProvider, onChange));
  subscriptions_.push_back(container_.listen(collapsedFoldersProvider, onChange));
  subscriptions_.push_back(container_.listen(selectedBoardIdProvider, onChange));
  subscriptions_.push_back(container_.listen(canEditProvider, onChange));
  rebuild();
}

void BoardsSidebarList::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  rebuild();
}

void BoardsSidebarList::rebuild() {
  // Later, not now: a tap or a drop on a row may be what rebuilds the list.
  for (QWidget* item : items_) {
    // Deletion waits for the event loop, so the old row is hidden at once to keep it from showing
    // beside the new ones.
    item->hide();
    item->deleteLater();
  }
  items_.clear();
  rows_.clear();
  folderRows_.clear();

  const bool canEdit = container_.read(canEditProvider);
  const std::string query = query_.toStdString();
  const BoardsSidebarEntries entries = boardsSidebarEntries(container_.read(boardsProvider), container_.read(boardFoldersProvider),
                                                            container_.read(collapsedFoldersProvider), query);
  // Dragging files a board into a folder, which a filtered flat list does not show.
  const bool draggable = canEdit && query.empty();
  for (const BoardsSidebarFolder& shown : entries.folders) {
    std::vector<QWidget*> children;
    // These rows land in rows_ but not in items_: they are handed to the folder row, and rebuild
    // deletes only what addItem recorded.
    for (const Board& board : shown.boards) children.push_back(makeBoardRow(board, kBoardInFolderIndent, draggable));
    auto* folderRow = new BoardFolderRow(container_, shown.folder, shown.collapsed, canEdit, std::move(children));
    addItem(folderRow);
    folderRows_.push_back(folderRow);
  }
  for (const Board& board : entries.looseBoards) addItem(makeBoardRow(board, 0, draggable));
}

void BoardsSidebarList::addItem(QWidget* item) {
  // Inserts before the stretch, which stays last: with two rows and the stretch the count is 3, so
  // the next row goes in at 2.
  layout_->insertWidget(layout_->count() - 1, item);
  items_.push_back(item);
}

SidebarRow* BoardsSidebarList::makeBoardRow(const Board& board, qreal indent, bool draggable) {
  const bool canEdit = container_.read(canEditProvider);
  const std::string id = board.id();
  const QString name = QString::fromStdString(board.name());
  SidebarRow::Content content{.icon = icons::board,
                              .label = name,
                              .selected = container_.read(selectedBoardIdProvider) == id,
                              .indent = indent,
                              .onTap = [this, id] {
                                if (onSelect_) onSelect_(id);
                              }};
  // Built with empty content because the menu callback below needs the row's pointer.
  auto* row = new BoardSidebarRow(id, name, draggable, {});
  // This asks for the edit right, not for draggable: a filtered list has no dragging but keeps its
  // menus.
  if (canEdit) {
    // The board is captured by value, since the entries it came from are gone once rebuild
    // returns.
    content.onContextMenu = [this, row, board](QPoint at) { showBoardMenu(row, container_, board, at); };
  }
  row->setContent(std::move(content));
  row->setSelfShowingTrailing(new PeerDots(container_, id, row));
  rows_.push_back(row);
  return row;
}

}  // namespace velmora

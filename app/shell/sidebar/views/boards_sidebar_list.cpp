#include "app/shell/sidebar/views/boards_sidebar_list.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/boards/holders/board_list_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/library/holders/collapsed_folders_notifier.h"
#include "app/library/holders/folder_list_notifier.h"
#include "app/shell/sidebar/boards_sidebar_entries.h"
#include "app/shell/sidebar/views/board_sidebar_row.h"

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
  content_ = new QWidget;
  layout_ = new QVBoxLayout(content_);
  layout_->setContentsMargins(8, 0, 8, 0);
  layout_->setSpacing(0);
  layout_->addStretch(1);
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
  for (SidebarRow* row : rows_) row->deleteLater();
  for (SidebarRow* row : rows_) row->hide();
  rows_.clear();

  const bool canEdit = container_.read(canEditProvider);
  const std::string query = query_.toStdString();
  const BoardsSidebarEntries entries = boardsSidebarEntries(container_.read(boardsProvider), container_.read(boardFoldersProvider),
                                                            container_.read(collapsedFoldersProvider), query);
  // Dragging files a board into a folder, which a filtered flat list does not show.
  const bool draggable = canEdit && query.empty();
  for (const BoardsSidebarFolder& shown : entries.folders) {
    const std::string folderId = shown.folder.id();
    auto* row = new SidebarRow({.icon = shown.collapsed ? icons::folderClosed : icons::folderOpen,
                                .label = QString::fromStdString(shown.folder.name()),
                                .onTap = [this, folderId] {
                                  container_.notifier(collapsedFoldersProvider).toggleFolderCollapsed(folderId);
                                }});
    layout_->insertWidget(layout_->count() - 1, row);
    rows_.push_back(row);
    if (shown.collapsed) continue;
    for (const Board& board : shown.boards) addBoardRow(board, kBoardInFolderIndent, draggable);
  }
  for (const Board& board : entries.looseBoards) addBoardRow(board, 0, draggable);
}

SidebarRow* BoardsSidebarList::addBoardRow(const Board& board, qreal indent, bool draggable) {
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
  if (canEdit) content.onContextMenu = [this, id](QPoint at) { showBoardMenu(id, at); };
  // The other members on the board (PeerDots) take the trailing place once presence shows here.
  auto* row = new BoardSidebarRow(id, name, draggable, std::move(content));
  layout_->insertWidget(layout_->count() - 1, row);
  rows_.push_back(row);
  return row;
}

void BoardsSidebarList::showBoardMenu(const std::string&, QPoint) {
  // Rename, duplicate and delete of a board come with the board folders and their menus.
}

}  // namespace velmora
